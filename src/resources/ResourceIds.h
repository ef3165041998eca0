// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one place that maps names to the numbers of the program's resources: dialog templates
// (IDD_), the controls of each template (IDC_), the strings of the tables (IDS_) and the
// bitmap (IDB_). Everything else names them. Control numbers are unique within a template
// only, so one number may carry a name on several pages: each control name carries the
// dialogs that hold it, and a lookup in another dialog fails loudly in debug and test builds.

#include "platform/DlgItemId.h"

// Dialog templates.
inline constexpr int IDD_WELCOME = 107;
// The template tables write their numbers as bare literals: kDialog108 opens with 108, not with
// this name. Changing a number here alone still compiles, but the name then no longer matches its
// template, so change both together.
inline constexpr int IDD_SERVER_LIST = 108;
inline constexpr int IDD_HOST = 109;
inline constexpr int IDD_ISP = 110;
inline constexpr int IDD_DISK = 111;
// Template numbers do not follow the order of the steps. The step texts put the local network
// (IDS_STEP_LAN, 65) before the dial-up page (IDS_STEP_ISP, 66), yet their templates are 112 and
// 110.
inline constexpr int IDD_LAN = 112;
inline constexpr int IDD_FINISH = 113;
// The dialog numbers come in three runs, 107 to 113, 135 to 139 and 147 to 149. A loop from the
// first to the last would pass numbers that have no dialog name; 129, in the first gap, belongs to
// the bitmap.
inline constexpr int IDD_LOGIN = 135;
inline constexpr int IDD_INTERNET = 136;
inline constexpr int IDD_SELECT = 137;
inline constexpr int IDD_BACKUP = 138;
inline constexpr int IDD_RESTORE = 139;
inline constexpr int IDD_UPDATE = 147;
inline constexpr int IDD_LANGUAGE = 148;
// Names of different kinds may have equal values: 107 is both IDD_WELCOME and IDS_DISK_WEB_LABEL,
// and 129 is both the side picture and IDS_FINISH_REVIEW. They are plain int constants, so the
// compiler accepts one kind where another is meant; the prefix is what tells them apart.
inline constexpr int IDD_PASSWORD = 149;

// The side picture.
inline constexpr int IDB_SIDE_PICTURE = 129;

// Controls every page has.
inline constexpr DlgItemId IDC_SIDE_PICTURE{1005};

// Welcome page: the step label and five paragraphs, filled from the setup or the service texts.
inline constexpr DlgItemId IDC_WELCOME_STEP{IDD_WELCOME, 1097};
inline constexpr DlgItemId IDC_WELCOME_TEXT1{IDD_WELCOME, 1048};
inline constexpr DlgItemId IDC_WELCOME_TEXT2{IDD_WELCOME, 1049};
inline constexpr DlgItemId IDC_WELCOME_TEXT3{IDD_WELCOME, 1050};
inline constexpr DlgItemId IDC_WELCOME_TEXT4{IDD_WELCOME, 1051};
inline constexpr DlgItemId IDC_WELCOME_TEXT5{IDD_WELCOME, 1052};

// Server list page.
inline constexpr DlgItemId IDC_LIST_STEP{IDD_SERVER_LIST, 1098};
inline constexpr DlgItemId IDC_LIST_INTRO{IDD_SERVER_LIST, 1054};
inline constexpr DlgItemId IDC_LIST_SERVERS{IDD_SERVER_LIST, 1004};
inline constexpr DlgItemId IDC_LIST_NEXT_HINT{IDD_SERVER_LIST, 1055};
// What the search is doing, what it found, and why nothing may have been found.
inline constexpr DlgItemId IDC_LIST_STATUS{IDD_SERVER_LIST, 1170};
inline constexpr DlgItemId IDC_LIST_SEARCH_AGAIN{IDD_SERVER_LIST, 1171};
inline constexpr DlgItemId IDC_LIST_DETAIL{IDD_SERVER_LIST, 1172};

// Host information page.
inline constexpr DlgItemId IDC_HOST_STEP{IDD_HOST, 1099};
inline constexpr DlgItemId IDC_HOST_INTRO{IDD_HOST, 1067};
inline constexpr DlgItemId IDC_HOST_WORKGROUP_TEXT{IDD_HOST, 1068};
inline constexpr DlgItemId IDC_HOST_NAMES_TEXT{IDD_HOST, 1069};
inline constexpr DlgItemId IDC_HOST_DOMAIN_TEXT{IDD_HOST, 1070};
inline constexpr DlgItemId IDC_HOST_COMPUTER_NAME_LABEL{IDD_HOST, 1071};
inline constexpr DlgItemId IDC_HOST_COMPUTER_NAME{IDD_HOST, 1015};
inline constexpr DlgItemId IDC_HOST_COMPUTER_NAME_REQUIRED{IDD_HOST, 1095};
inline constexpr DlgItemId IDC_HOST_DOMAIN_LABEL{IDD_HOST, 1072};
inline constexpr DlgItemId IDC_HOST_DOMAIN{IDD_HOST, 1016};
inline constexpr DlgItemId IDC_HOST_DOMAIN_REQUIRED{IDD_HOST, 1096};
inline constexpr DlgItemId IDC_HOST_WORKGROUP_LABEL{IDD_HOST, 1073};
inline constexpr DlgItemId IDC_HOST_WORKGROUP{IDD_HOST, 1017};
inline constexpr DlgItemId IDC_HOST_DESCRIPTION_LABEL{IDD_HOST, 1074};
inline constexpr DlgItemId IDC_HOST_DESCRIPTION{IDD_HOST, 1018};
inline constexpr DlgItemId IDC_HOST_NEXT_HINT{IDD_HOST, 1075};

// Local network page.
inline constexpr DlgItemId IDC_LAN_STEP{IDD_LAN, 1100};
inline constexpr DlgItemId IDC_LAN_INTRO{IDD_LAN, 1056};
inline constexpr DlgItemId IDC_LAN_MASK_TEXT{IDD_LAN, 1057};
inline constexpr DlgItemId IDC_LAN_IP_LABEL{IDD_LAN, 1060};
inline constexpr DlgItemId IDC_LAN_IP{IDD_LAN, 1012};
inline constexpr DlgItemId IDC_LAN_IP_REQUIRED{IDD_LAN, 1092};
inline constexpr DlgItemId IDC_LAN_MASK_LABEL{IDD_LAN, 1061};
inline constexpr DlgItemId IDC_LAN_MASK{IDD_LAN, 1018};
inline constexpr DlgItemId IDC_LAN_MASK_REQUIRED{IDD_LAN, 1093};
inline constexpr DlgItemId IDC_LAN_GATEWAY_LABEL{IDD_LAN, 1062};
inline constexpr DlgItemId IDC_LAN_GATEWAY{IDD_LAN, 1019};
inline constexpr DlgItemId IDC_LAN_GATEWAY_REQUIRED{IDD_LAN, 1094};
inline constexpr DlgItemId IDC_LAN_DHCP_TEXT{IDD_LAN, 1058};
inline constexpr DlgItemId IDC_LAN_DHCP{IDD_LAN, 1033};
inline constexpr DlgItemId IDC_LAN_DHCP_START_LABEL{IDD_LAN, 1063};
inline constexpr DlgItemId IDC_LAN_DHCP_START{IDD_LAN, 1013};
inline constexpr DlgItemId IDC_LAN_DHCP_END_LABEL{IDD_LAN, 1064};
inline constexpr DlgItemId IDC_LAN_DHCP_END{IDD_LAN, 1014};
inline constexpr DlgItemId IDC_LAN_LEASE_LABEL{IDD_LAN, 1065};
inline constexpr DlgItemId IDC_LAN_LEASE{IDD_LAN, 1015};
inline constexpr DlgItemId IDC_LAN_LEASE_UNIT{IDD_LAN, 1168};
inline constexpr DlgItemId IDC_LAN_NEXT_HINT{IDD_LAN, 1059};

// ISP dial-up page.
inline constexpr DlgItemId IDC_ISP_STEP{IDD_ISP, 1101};
inline constexpr DlgItemId IDC_ISP_INTRO{IDD_ISP, 1076};
inline constexpr DlgItemId IDC_ISP_SKIP_TEXT{IDD_ISP, 1077};
inline constexpr DlgItemId IDC_ISP_DIAL_UP{IDD_ISP, 1034};
inline constexpr DlgItemId IDC_ISP_USER_LABEL{IDD_ISP, 1080};
inline constexpr DlgItemId IDC_ISP_USER{IDD_ISP, 1014};
inline constexpr DlgItemId IDC_ISP_PASSWORD_LABEL{IDD_ISP, 1081};
inline constexpr DlgItemId IDC_ISP_PASSWORD{IDD_ISP, 1013};
inline constexpr DlgItemId IDC_ISP_PHONE_TEXT{IDD_ISP, 1078};
inline constexpr DlgItemId IDC_ISP_PHONE_LABEL{IDD_ISP, 1082};
inline constexpr DlgItemId IDC_ISP_PHONE{IDD_ISP, 1011};
inline constexpr DlgItemId IDC_ISP_NEXT_HINT{IDD_ISP, 1079};

// Internet address page.
inline constexpr DlgItemId IDC_INET_STEP{IDD_INTERNET, 1102};
inline constexpr DlgItemId IDC_INET_INTRO{IDD_INTERNET, 1083};
inline constexpr DlgItemId IDC_INET_ASK_ISP_TEXT{IDD_INTERNET, 1084};
inline constexpr DlgItemId IDC_INET_AUTOMATIC{IDD_INTERNET, 1029};
inline constexpr DlgItemId IDC_INET_IP_LABEL{IDD_INTERNET, 1087};
inline constexpr DlgItemId IDC_INET_IP{IDD_INTERNET, 1030};
inline constexpr DlgItemId IDC_INET_MASK_LABEL{IDD_INTERNET, 1088};
inline constexpr DlgItemId IDC_INET_MASK{IDD_INTERNET, 1031};
inline constexpr DlgItemId IDC_INET_GATEWAY_LABEL{IDD_INTERNET, 1089};
inline constexpr DlgItemId IDC_INET_GATEWAY{IDD_INTERNET, 1032};
inline constexpr DlgItemId IDC_INET_DNS_TEXT{IDD_INTERNET, 1085};
inline constexpr DlgItemId IDC_INET_PRIMARY_DNS_LABEL{IDD_INTERNET, 1090};
inline constexpr DlgItemId IDC_INET_PRIMARY_DNS{IDD_INTERNET, 1017};
inline constexpr DlgItemId IDC_INET_SECONDARY_DNS_LABEL{IDD_INTERNET, 1091};
inline constexpr DlgItemId IDC_INET_SECONDARY_DNS{IDD_INTERNET, 1015};
inline constexpr DlgItemId IDC_INET_NEXT_HINT{IDD_INTERNET, 1086};

// Administrator password page.
inline constexpr DlgItemId IDC_PASSWORD_STEP{IDD_PASSWORD, 1159};
inline constexpr DlgItemId IDC_PASSWORD_INTRO{IDD_PASSWORD, 1157};
inline constexpr DlgItemId IDC_PASSWORD_MATCH_TEXT{IDD_PASSWORD, 1158};
inline constexpr DlgItemId IDC_PASSWORD_GROUP{IDD_PASSWORD, 1160};
inline constexpr DlgItemId IDC_PASSWORD_LABEL{IDD_PASSWORD, 1162};
inline constexpr DlgItemId IDC_PASSWORD{IDD_PASSWORD, 1024};
inline constexpr DlgItemId IDC_PASSWORD_CONFIRM_LABEL{IDD_PASSWORD, 1161};
inline constexpr DlgItemId IDC_PASSWORD_CONFIRM{IDD_PASSWORD, 1025};
inline constexpr DlgItemId IDC_PASSWORD_NEXT_HINT{IDD_PASSWORD, 1166};

// Language page.
inline constexpr DlgItemId IDC_LANGUAGE_STEP{IDD_LANGUAGE, 1167};
inline constexpr DlgItemId IDC_LANGUAGE_INTRO{IDD_LANGUAGE, 1163};
inline constexpr DlgItemId IDC_LANGUAGE_LIST_LABEL{IDD_LANGUAGE, 1164};
inline constexpr DlgItemId IDC_LANGUAGE_LIST{IDD_LANGUAGE, 1156};
inline constexpr DlgItemId IDC_LANGUAGE_NEXT_HINT{IDD_LANGUAGE, 1165};

// Service selection page: five radio buttons, each with the label right of it.
inline constexpr DlgItemId IDC_SELECT_STEP{IDD_SELECT, 1146};
inline constexpr DlgItemId IDC_SELECT_INTRO{IDD_SELECT, 1126};
inline constexpr DlgItemId IDC_SELECT_GROUP{IDD_SELECT, 1131};
inline constexpr DlgItemId IDC_SELECT_DISK_LABEL{IDD_SELECT, 1127};
inline constexpr DlgItemId IDC_SELECT_DISK{IDD_SELECT, 1039};
inline constexpr DlgItemId IDC_SELECT_BACKUP_LABEL{IDD_SELECT, 1128};
inline constexpr DlgItemId IDC_SELECT_BACKUP{IDD_SELECT, 1040};
inline constexpr DlgItemId IDC_SELECT_RESTORE_LABEL{IDD_SELECT, 1129};
inline constexpr DlgItemId IDC_SELECT_RESTORE{IDD_SELECT, 1041};
inline constexpr DlgItemId IDC_SELECT_UPDATE_LABEL{IDD_SELECT, 1130};
inline constexpr DlgItemId IDC_SELECT_UPDATE{IDD_SELECT, 1042};
inline constexpr DlgItemId IDC_SELECT_RESET_LABEL{IDD_SELECT, 1133};
inline constexpr DlgItemId IDC_SELECT_RESET{IDD_SELECT, 1153};
inline constexpr DlgItemId IDC_SELECT_NEXT_HINT{IDD_SELECT, 1132};

// Disk mirror and partition page.
inline constexpr DlgItemId IDC_DISK_STEP{IDD_DISK, 1147};
inline constexpr DlgItemId IDC_DISK_INTRO{IDD_DISK, 1133};
inline constexpr DlgItemId IDC_DISK_MIRROR_GROUP{IDD_DISK, 1137};
inline constexpr DlgItemId IDC_DISK_MIRROR_LABEL{IDD_DISK, 1135};
inline constexpr DlgItemId IDC_DISK_MIRROR{IDD_DISK, 1027};
inline constexpr DlgItemId IDC_DISK_CLEAN_LABEL{IDD_DISK, 1136};
inline constexpr DlgItemId IDC_DISK_CLEAN{IDD_DISK, 1028};
inline constexpr DlgItemId IDC_DISK_RATIO_TEXT{IDD_DISK, 1134};
inline constexpr DlgItemId IDC_DISK_PARTITION_GROUP{IDD_DISK, 1141};
inline constexpr DlgItemId IDC_DISK_USERS_LABEL{IDD_DISK, 1138};
inline constexpr DlgItemId IDC_DISK_USERS{IDD_DISK, 1024};
inline constexpr DlgItemId IDC_DISK_MAIL_LABEL{IDD_DISK, 1139};
inline constexpr DlgItemId IDC_DISK_MAIL{IDD_DISK, 1025};
inline constexpr DlgItemId IDC_DISK_WEB_LABEL{IDD_DISK, 1140};
inline constexpr DlgItemId IDC_DISK_WEB{IDD_DISK, 1026};
inline constexpr DlgItemId IDC_DISK_NEXT_HINT{IDD_DISK, 1142};

// Backup and restore pages: the entries both have, at the same places.
inline constexpr DlgItemId IDC_SHARE_COMPUTER{IDD_BACKUP, IDD_RESTORE, 1040};
inline constexpr DlgItemId IDC_SHARE_ADDRESS{IDD_BACKUP, IDD_RESTORE, 1041};
inline constexpr DlgItemId IDC_SHARE_FOLDER{IDD_BACKUP, IDD_RESTORE, 1042};
inline constexpr DlgItemId IDC_SHARE_USER{IDD_BACKUP, IDD_RESTORE, 1043};
inline constexpr DlgItemId IDC_SHARE_PASSWORD{IDD_BACKUP, IDD_RESTORE, 1044};

// Backup page.
inline constexpr DlgItemId IDC_BACKUP_STEP{IDD_BACKUP, 1150};
inline constexpr DlgItemId IDC_BACKUP_INTRO{IDD_BACKUP, 1108};
inline constexpr DlgItemId IDC_BACKUP_COMPUTER_LABEL{IDD_BACKUP, 1111};
inline constexpr DlgItemId IDC_BACKUP_COMPUTER_REQUIRED{IDD_BACKUP, 1151};
inline constexpr DlgItemId IDC_BACKUP_ADDRESS_LABEL{IDD_BACKUP, 1110};
inline constexpr DlgItemId IDC_BACKUP_FOLDER_LABEL{IDD_BACKUP, 1112};
inline constexpr DlgItemId IDC_BACKUP_FOLDER_REQUIRED{IDD_BACKUP, 1152};
inline constexpr DlgItemId IDC_BACKUP_ACCOUNT_TEXT{IDD_BACKUP, 1109};
inline constexpr DlgItemId IDC_BACKUP_USER_LABEL{IDD_BACKUP, 1113};
inline constexpr DlgItemId IDC_BACKUP_PASSWORD_LABEL{IDD_BACKUP, 1114};
inline constexpr DlgItemId IDC_BACKUP_NEXT_HINT{IDD_BACKUP, 1115};

// Restore page.
inline constexpr DlgItemId IDC_RESTORE_STEP{IDD_RESTORE, 1149};
inline constexpr DlgItemId IDC_RESTORE_INTRO{IDD_RESTORE, 1116};
inline constexpr DlgItemId IDC_RESTORE_COMPUTER_LABEL{IDD_RESTORE, 1118};
inline constexpr DlgItemId IDC_RESTORE_COMPUTER_REQUIRED{IDD_RESTORE, 1124};
inline constexpr DlgItemId IDC_RESTORE_ADDRESS_LABEL{IDD_RESTORE, 1119};
inline constexpr DlgItemId IDC_RESTORE_FOLDER_LABEL{IDD_RESTORE, 1120};
inline constexpr DlgItemId IDC_RESTORE_FOLDER_REQUIRED{IDD_RESTORE, 1125};
inline constexpr DlgItemId IDC_RESTORE_ACCOUNT_TEXT{IDD_RESTORE, 1117};
inline constexpr DlgItemId IDC_RESTORE_USER_LABEL{IDD_RESTORE, 1121};
inline constexpr DlgItemId IDC_RESTORE_PASSWORD_LABEL{IDD_RESTORE, 1122};
inline constexpr DlgItemId IDC_RESTORE_NEXT_HINT{IDD_RESTORE, 1123};

// Firmware update page.
inline constexpr DlgItemId IDC_UPDATE_STEP{IDD_UPDATE, 1148};
inline constexpr DlgItemId IDC_UPDATE_INTRO{IDD_UPDATE, 1143};
inline constexpr DlgItemId IDC_UPDATE_BROWSE_TEXT{IDD_UPDATE, 1144};
inline constexpr DlgItemId IDC_UPDATE_FILE_LABEL{IDD_UPDATE, 1145};
inline constexpr DlgItemId IDC_UPDATE_FILE{IDD_UPDATE, 1024};
inline constexpr DlgItemId IDC_UPDATE_BROWSE{IDD_UPDATE, 1053};
inline constexpr DlgItemId IDC_UPDATE_NEXT_HINT{IDD_UPDATE, 1154};

// Finish page.
inline constexpr DlgItemId IDC_FINISH_STEP{IDD_FINISH, 1035};
inline constexpr DlgItemId IDC_FINISH_CONGRATULATIONS{IDD_FINISH, 1103};
inline constexpr DlgItemId IDC_FINISH_MORE_SETTINGS{IDD_FINISH, 1104};
inline constexpr DlgItemId IDC_FINISH_ADDRESSES{IDD_FINISH, 1045};
inline constexpr DlgItemId IDC_FINISH_OPEN_ADMIN_TEXT{IDD_FINISH, 1046};
inline constexpr DlgItemId IDC_FINISH_OPEN_ADMIN_LABEL{IDD_FINISH, 1047};
inline constexpr DlgItemId IDC_FINISH_OPEN_ADMIN{IDD_FINISH, 1021};
inline constexpr DlgItemId IDC_FINISH_CLOSE_HINT{IDD_FINISH, 1105};
inline constexpr DlgItemId IDC_FINISH_PROGRESS{IDD_FINISH, 1026};
inline constexpr DlgItemId IDC_FINISH_STATUS{IDD_FINISH, 1169};
inline constexpr DlgItemId IDC_FINISH_REVIEW{IDD_FINISH, 1170};
inline constexpr DlgItemId IDC_FINISH_SAVE_SETTINGS{IDD_FINISH, 1171};

// Login dialog; its OK and Cancel buttons are IDOK and IDCANCEL.
inline constexpr DlgItemId IDC_LOGIN_APPLIANCE{IDD_LOGIN, 1108};
inline constexpr DlgItemId IDC_LOGIN_USER_LABEL{IDD_LOGIN, 1106};
inline constexpr DlgItemId IDC_LOGIN_USER{IDD_LOGIN, 1024};
inline constexpr DlgItemId IDC_LOGIN_PASSWORD_LABEL{IDD_LOGIN, 1107};
inline constexpr DlgItemId IDC_LOGIN_PASSWORD{IDD_LOGIN, 1025};

// Strings. Server list columns, cancel confirmation, login failure, the table's language.
inline constexpr int IDS_COLUMN_HOST_NAME = 1;
// The column headings are not part of the template: kDialog108 gives the list an empty text, and
// ids 1 and 2 hold the headings.
inline constexpr int IDS_COLUMN_DESCRIPTION = 2;
inline constexpr int IDS_CONFIRM_CANCEL = 3;
inline constexpr int IDS_LOGIN_FAILED = 4;
// The string numbers have gaps at 6, 7, 40, 59 and 60. A loop from 1 to 130 would ask for ids that
// no table holds; go through kStringIds instead.
inline constexpr int IDS_LANGUAGE_NAME = 5;

// Welcome page, service mode: five paragraphs in order.
inline constexpr int IDS_WELCOME_SERVICE_TEXT1 = 8;
inline constexpr int IDS_WELCOME_SERVICE_TEXT2 = 9;
inline constexpr int IDS_WELCOME_SERVICE_TEXT3 = 10;
inline constexpr int IDS_WELCOME_SERVICE_TEXT4 = 11;
inline constexpr int IDS_WELCOME_SERVICE_TEXT5 = 12;
// Welcome page, setup mode: five paragraphs in order.
inline constexpr int IDS_WELCOME_SETUP_TEXT1 = 13;
// A setup text is five above the service text of the same paragraph: 14 here against 9.
inline constexpr int IDS_WELCOME_SETUP_TEXT2 = 14;
inline constexpr int IDS_WELCOME_SETUP_TEXT3 = 15;
inline constexpr int IDS_WELCOME_SETUP_TEXT4 = 16;
inline constexpr int IDS_WELCOME_SETUP_TEXT5 = 17;

// Server list page.
inline constexpr int IDS_LIST_INTRO = 18;
inline constexpr int IDS_LIST_NEXT_HINT = 19;

// Local network page.
inline constexpr int IDS_LAN_INTRO = 20;
inline constexpr int IDS_LAN_MASK_TEXT = 21;
inline constexpr int IDS_LAN_DHCP_TEXT = 22;
inline constexpr int IDS_LAN_NEXT_HINT = 23;
inline constexpr int IDS_LAN_IP_LABEL = 24;
inline constexpr int IDS_LAN_MASK_LABEL = 25;
inline constexpr int IDS_LAN_GATEWAY_LABEL = 26;
inline constexpr int IDS_LAN_DHCP_START_LABEL = 27;
inline constexpr int IDS_LAN_DHCP_END_LABEL = 28;
inline constexpr int IDS_LAN_LEASE_LABEL = 29;
inline constexpr int IDS_LAN_DHCP = 30;

// Host information page; the computer name label serves the backup and restore pages too.
inline constexpr int IDS_HOST_INTRO = 31;
inline constexpr int IDS_HOST_WORKGROUP_TEXT = 32;
inline constexpr int IDS_HOST_NAMES_TEXT = 33;
inline constexpr int IDS_HOST_DOMAIN_TEXT = 34;
inline constexpr int IDS_HOST_NEXT_HINT = 35;
// A new wording here has to read well beside IDC_HOST_COMPUTER_NAME and also beside
// IDC_SHARE_COMPUTER.
inline constexpr int IDS_COMPUTER_NAME_LABEL = 36;
inline constexpr int IDS_HOST_DOMAIN_LABEL = 37;
inline constexpr int IDS_HOST_WORKGROUP_LABEL = 38;
inline constexpr int IDS_HOST_DESCRIPTION_LABEL = 39;

// ISP dial-up page.
inline constexpr int IDS_ISP_INTRO = 41;
inline constexpr int IDS_ISP_SKIP_TEXT = 42;
inline constexpr int IDS_ISP_PHONE_TEXT = 43;
inline constexpr int IDS_ISP_NEXT_HINT = 44;
inline constexpr int IDS_ISP_USER_LABEL = 45;
// The dial-up page has its own user and password labels, 45 and 46. A change to IDS_PASSWORD_LABEL
// (77) reaches the login, password, backup and restore texts but not this one.
inline constexpr int IDS_ISP_PASSWORD_LABEL = 46;
inline constexpr int IDS_ISP_PHONE_LABEL = 47;
inline constexpr int IDS_ISP_DIAL_UP = 48;

// Internet address page.
inline constexpr int IDS_INET_INTRO = 49;
inline constexpr int IDS_INET_ASK_ISP_TEXT = 50;
inline constexpr int IDS_INET_DNS_TEXT = 51;
inline constexpr int IDS_INET_NEXT_HINT = 52;
inline constexpr int IDS_INET_IP_LABEL = 53;
inline constexpr int IDS_INET_MASK_LABEL = 54;
inline constexpr int IDS_INET_GATEWAY_LABEL = 55;
inline constexpr int IDS_INET_PRIMARY_DNS_LABEL = 56;
inline constexpr int IDS_INET_SECONDARY_DNS_LABEL = 57;
inline constexpr int IDS_INET_AUTOMATIC = 58;

// The mark beside required entries.
inline constexpr int IDS_REQUIRED = 61;

// Step texts of the welcome, server list, setup and finish pages.
inline constexpr int IDS_STEP_WELCOME = 62;
inline constexpr int IDS_STEP_SERVER_LIST = 63;
inline constexpr int IDS_STEP_HOST = 64;
inline constexpr int IDS_STEP_LAN = 65;
inline constexpr int IDS_STEP_ISP = 66;
inline constexpr int IDS_STEP_INTERNET = 67;
// The step controls from IDC_WELCOME_STEP to IDC_INET_STEP run 1097 to 1102 in the order of the
// texts 62 to 67, a difference of 1035. The finish page breaks the pattern: its text is 68 but its
// control is 1035, not 1103, which is the congratulations text.
inline constexpr int IDS_STEP_FINISH = 68;

// Finish page.
inline constexpr int IDS_FINISH_ADDRESSES = 69;
inline constexpr int IDS_FINISH_OPEN_ADMIN_TEXT = 70;
inline constexpr int IDS_FINISH_OPEN_ADMIN = 71;
inline constexpr int IDS_FINISH_CONGRATULATIONS = 72;
inline constexpr int IDS_FINISH_MORE_SETTINGS = 73;
inline constexpr int IDS_FINISH_CLOSE_HINT = 74;

// Login dialog; the password label serves the password, backup and restore pages too.
inline constexpr int IDS_LOGIN_CAPTION = 75;
inline constexpr int IDS_LOGIN_USER_LABEL = 76;
inline constexpr int IDS_PASSWORD_LABEL = 77;
inline constexpr int IDS_LOGIN_OK = 78;
inline constexpr int IDS_LOGIN_CANCEL = 79;

// Backup page; its address, folder and account labels serve the restore page too.
inline constexpr int IDS_BACKUP_INTRO = 80;
inline constexpr int IDS_BACKUP_ACCOUNT_TEXT = 81;
inline constexpr int IDS_SHARE_ADDRESS_LABEL = 82;
inline constexpr int IDS_SHARE_FOLDER_LABEL = 83;
inline constexpr int IDS_SHARE_USER_LABEL = 84;
inline constexpr int IDS_BACKUP_NEXT_HINT = 85;

// Restore page.
inline constexpr int IDS_RESTORE_INTRO = 86;
inline constexpr int IDS_RESTORE_ACCOUNT_TEXT = 87;
inline constexpr int IDS_RESTORE_NEXT_HINT = 88;

// Service selection page.
inline constexpr int IDS_SELECT_INTRO = 89;
inline constexpr int IDS_SELECT_DISK = 90;
inline constexpr int IDS_SELECT_BACKUP = 91;
inline constexpr int IDS_SELECT_RESTORE = 92;
inline constexpr int IDS_SELECT_UPDATE = 93;
inline constexpr int IDS_SELECT_GROUP = 94;
inline constexpr int IDS_SELECT_NEXT_HINT = 95;

// Firmware update page.
inline constexpr int IDS_UPDATE_INTRO = 96;
inline constexpr int IDS_UPDATE_BROWSE_TEXT = 97;
inline constexpr int IDS_UPDATE_FILE_LABEL = 98;
// The next hint of this page is not part of this run: it is 116, since 100 already begins the disk
// page.
inline constexpr int IDS_UPDATE_BROWSE = 99;

// Disk mirror and partition page.
inline constexpr int IDS_DISK_INTRO = 100;
inline constexpr int IDS_DISK_RATIO_TEXT = 101;
inline constexpr int IDS_DISK_MIRROR = 102;
inline constexpr int IDS_DISK_CLEAN = 103;
inline constexpr int IDS_DISK_MIRROR_GROUP = 104;
inline constexpr int IDS_DISK_USERS_LABEL = 105;
inline constexpr int IDS_DISK_MAIL_LABEL = 106;
inline constexpr int IDS_DISK_WEB_LABEL = 107;
inline constexpr int IDS_DISK_PARTITION_GROUP = 108;
inline constexpr int IDS_DISK_NEXT_HINT = 109;

// The success message of the apply sequence.
inline constexpr int IDS_COMPLETE = 110;

// Step texts of the service pages.
inline constexpr int IDS_STEP_BACKUP = 111;
inline constexpr int IDS_STEP_RESTORE = 112;
inline constexpr int IDS_STEP_SELECT = 113;
inline constexpr int IDS_STEP_DISK = 114;
// The service pages have no fixed offset between step control and step text: backup is 1150 and
// 111, restore is 1149 and 112. Pair them by name.
inline constexpr int IDS_STEP_UPDATE = 115;

// Firmware update hint and the flash-card reset item.
inline constexpr int IDS_UPDATE_NEXT_HINT = 116;
// This choice belongs to the selection page, but its id lies apart from the other four, 90 to 93.
// Counting on from 93 would reach the text of the group, 94, instead.
inline constexpr int IDS_SELECT_RESET = 117;

// Administrator password page.
inline constexpr int IDS_PASSWORD_INTRO = 118;
inline constexpr int IDS_PASSWORD_MATCH_TEXT = 119;
inline constexpr int IDS_PASSWORD_GROUP = 120;
inline constexpr int IDS_PASSWORD_CONFIRM_LABEL = 121;
inline constexpr int IDS_PASSWORD_NEXT_HINT = 122;
inline constexpr int IDS_STEP_PASSWORD = 123;

// Language page.
inline constexpr int IDS_LANGUAGE_INTRO = 124;
inline constexpr int IDS_LANGUAGE_LIST_LABEL = 125;
inline constexpr int IDS_LANGUAGE_NEXT_HINT = 126;
inline constexpr int IDS_STEP_LANGUAGE = 127;

// The unit beside the DHCP lease time.
inline constexpr int IDS_LAN_LEASE_UNIT = 128;

// Finish page: the review of the changes and the settings profile.
inline constexpr int IDS_FINISH_REVIEW = 129;
// A new string id also needs an entry in the array below, at its place in the order, and a text in
// each table. Because of the gaps, a position in the array is not an id: kStringIds[4] is 5 but
// kStringIds[5] is 8.
inline constexpr int IDS_FINISH_SAVE_SETTINGS = 130;

// Every string id above, in order: each table holds exactly these.
inline constexpr int kStringIds[] = {IDS_COLUMN_HOST_NAME,
                                     IDS_COLUMN_DESCRIPTION,
                                     IDS_CONFIRM_CANCEL,
                                     IDS_LOGIN_FAILED,
                                     IDS_LANGUAGE_NAME,
                                     IDS_WELCOME_SERVICE_TEXT1,
                                     IDS_WELCOME_SERVICE_TEXT2,
                                     IDS_WELCOME_SERVICE_TEXT3,
                                     IDS_WELCOME_SERVICE_TEXT4,
                                     IDS_WELCOME_SERVICE_TEXT5,
                                     IDS_WELCOME_SETUP_TEXT1,
                                     IDS_WELCOME_SETUP_TEXT2,
                                     IDS_WELCOME_SETUP_TEXT3,
                                     IDS_WELCOME_SETUP_TEXT4,
                                     IDS_WELCOME_SETUP_TEXT5,
                                     IDS_LIST_INTRO,
                                     IDS_LIST_NEXT_HINT,
                                     IDS_LAN_INTRO,
                                     IDS_LAN_MASK_TEXT,
                                     IDS_LAN_DHCP_TEXT,
                                     IDS_LAN_NEXT_HINT,
                                     IDS_LAN_IP_LABEL,
                                     IDS_LAN_MASK_LABEL,
                                     IDS_LAN_GATEWAY_LABEL,
                                     IDS_LAN_DHCP_START_LABEL,
                                     IDS_LAN_DHCP_END_LABEL,
                                     IDS_LAN_LEASE_LABEL,
                                     IDS_LAN_DHCP,
                                     IDS_HOST_INTRO,
                                     IDS_HOST_WORKGROUP_TEXT,
                                     IDS_HOST_NAMES_TEXT,
                                     IDS_HOST_DOMAIN_TEXT,
                                     IDS_HOST_NEXT_HINT,
                                     IDS_COMPUTER_NAME_LABEL,
                                     IDS_HOST_DOMAIN_LABEL,
                                     IDS_HOST_WORKGROUP_LABEL,
                                     IDS_HOST_DESCRIPTION_LABEL,
                                     IDS_ISP_INTRO,
                                     IDS_ISP_SKIP_TEXT,
                                     IDS_ISP_PHONE_TEXT,
                                     IDS_ISP_NEXT_HINT,
                                     IDS_ISP_USER_LABEL,
                                     IDS_ISP_PASSWORD_LABEL,
                                     IDS_ISP_PHONE_LABEL,
                                     IDS_ISP_DIAL_UP,
                                     IDS_INET_INTRO,
                                     IDS_INET_ASK_ISP_TEXT,
                                     IDS_INET_DNS_TEXT,
                                     IDS_INET_NEXT_HINT,
                                     IDS_INET_IP_LABEL,
                                     IDS_INET_MASK_LABEL,
                                     IDS_INET_GATEWAY_LABEL,
                                     IDS_INET_PRIMARY_DNS_LABEL,
                                     IDS_INET_SECONDARY_DNS_LABEL,
                                     IDS_INET_AUTOMATIC,
                                     IDS_REQUIRED,
                                     IDS_STEP_WELCOME,
                                     IDS_STEP_SERVER_LIST,
                                     IDS_STEP_HOST,
                                     IDS_STEP_LAN,
                                     IDS_STEP_ISP,
                                     IDS_STEP_INTERNET,
                                     IDS_STEP_FINISH,
                                     IDS_FINISH_ADDRESSES,
                                     IDS_FINISH_OPEN_ADMIN_TEXT,
                                     IDS_FINISH_OPEN_ADMIN,
                                     IDS_FINISH_CONGRATULATIONS,
                                     IDS_FINISH_MORE_SETTINGS,
                                     IDS_FINISH_CLOSE_HINT,
                                     IDS_LOGIN_CAPTION,
                                     IDS_LOGIN_USER_LABEL,
                                     IDS_PASSWORD_LABEL,
                                     IDS_LOGIN_OK,
                                     IDS_LOGIN_CANCEL,
                                     IDS_BACKUP_INTRO,
                                     IDS_BACKUP_ACCOUNT_TEXT,
                                     IDS_SHARE_ADDRESS_LABEL,
                                     IDS_SHARE_FOLDER_LABEL,
                                     IDS_SHARE_USER_LABEL,
                                     IDS_BACKUP_NEXT_HINT,
                                     IDS_RESTORE_INTRO,
                                     IDS_RESTORE_ACCOUNT_TEXT,
                                     IDS_RESTORE_NEXT_HINT,
                                     IDS_SELECT_INTRO,
                                     IDS_SELECT_DISK,
                                     IDS_SELECT_BACKUP,
                                     IDS_SELECT_RESTORE,
                                     IDS_SELECT_UPDATE,
                                     IDS_SELECT_GROUP,
                                     IDS_SELECT_NEXT_HINT,
                                     IDS_UPDATE_INTRO,
                                     IDS_UPDATE_BROWSE_TEXT,
                                     IDS_UPDATE_FILE_LABEL,
                                     IDS_UPDATE_BROWSE,
                                     IDS_DISK_INTRO,
                                     IDS_DISK_RATIO_TEXT,
                                     IDS_DISK_MIRROR,
                                     IDS_DISK_CLEAN,
                                     IDS_DISK_MIRROR_GROUP,
                                     IDS_DISK_USERS_LABEL,
                                     IDS_DISK_MAIL_LABEL,
                                     IDS_DISK_WEB_LABEL,
                                     IDS_DISK_PARTITION_GROUP,
                                     IDS_DISK_NEXT_HINT,
                                     IDS_COMPLETE,
                                     IDS_STEP_BACKUP,
                                     IDS_STEP_RESTORE,
                                     IDS_STEP_SELECT,
                                     IDS_STEP_DISK,
                                     IDS_STEP_UPDATE,
                                     IDS_UPDATE_NEXT_HINT,
                                     IDS_SELECT_RESET,
                                     IDS_PASSWORD_INTRO,
                                     IDS_PASSWORD_MATCH_TEXT,
                                     IDS_PASSWORD_GROUP,
                                     IDS_PASSWORD_CONFIRM_LABEL,
                                     IDS_PASSWORD_NEXT_HINT,
                                     IDS_STEP_PASSWORD,
                                     IDS_LANGUAGE_INTRO,
                                     IDS_LANGUAGE_LIST_LABEL,
                                     IDS_LANGUAGE_NEXT_HINT,
                                     IDS_STEP_LANGUAGE,
                                     IDS_LAN_LEASE_UNIT,
                                     IDS_FINISH_REVIEW,
                                     IDS_FINISH_SAVE_SETTINGS};
