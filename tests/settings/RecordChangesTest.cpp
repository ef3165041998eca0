// SPDX-License-Identifier: GPL-3.0-or-later
// The review before Finish: every field that will differ from what the appliance sent, with
// both values, a password only as changed.
#include <gtest/gtest.h>
#include <map>

#include "settings/RecordChanges.h"

namespace {

struct Row {
    std::string field, page, label, before, after;
    bool reported = true;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r)
{
    return out << r.field << " | " << r.page << " | " << r.label << " | " << r.before << " | "
               << r.after << (r.reported ? "" : " | not reported");
}

std::vector<Row> Rows(const ServerSettings& before, const ServerSettings& after)
{
    std::vector<Row> rows;
    for (const FieldChange& c : RecordChanges(before, after, "CP1252"))
        rows.push_back({c.field->name, c.page.toStdString(), c.label.toStdString(),
                        c.before.toStdString(), c.after.toStdString(), c.reported});
    return rows;
}

TEST(RecordChanges, SetupListsWhatDiffersInThePagesOrder)
{
    ServerSettings received{};
    StoreText(received.hostName, "fileserver");
    StoreText(received.localIp, "192.168.1.1");
    StoreText(received.adminPath, "admin");
    StoreText(received.ispPassword, "dial");
    StoreText(received.description, "Caf\xe9 files");
    received.language = 1; // the login's result
    std::memset(received.reserved, 0x55, sizeof received.reserved);

    ServerSettings sent = received;
    EXPECT_TRUE(Rows(received, sent).empty());

    StoreText(sent.localIp, "192.168.1.9");
    StoreText(sent.hostName, "fileserver"); // stored again, the same
    StoreFlag(sent.dhcpFlag, true);
    StoreText(sent.description, "");
    StoreText(sent.ispPassword, "other");
    StoreText(sent.adminPassword, "Admin pass 1");
    sent.language = 850;
    StoreText(sent.adminPath, "admini");
    sent.reserved[0] = 0; // not a named field: never listed
    EXPECT_EQ(
        Rows(received, sent),
        (std::vector<Row>{
            {"description", "Host information", "Description", "Café files", "(empty)"},
            {"localIp", "Local network", "Local IP Address", "192.168.1.1", "192.168.1.9"},
            {"dhcpFlag", "Local network", "Enable DHCP", "off", "on"},
            {"ispPassword", "ISP dial-up", "Password", "(hidden)", "(changed)"},
            {"adminPassword", "Administrator's password", "Password", "(hidden)", "(changed)"},
            {"language", "Language", "Language", "(not reported)", "Italian (code page 850)",
             false},
            {"adminPath", "Language", "Administration path", "admin", "admini"},
        }));
}

TEST(RecordChanges, ServiceNamesTheBorrowedFieldsByTheirMeaning)
{
    ServerSettings received{};
    StoreText(received.hostName, "fileserver");
    StoreText(received.localIp, "192.168.1.1");
    StoreFlag(received.mirrorFlag, true);

    ServerSettings sent = received;
    // The received record still says setup (0). The labels below follow the operation of the
    // record to be sent.
    sent.operation = kOpBackup;
    StoreText(sent.hostName, "backup-pc");
    StoreText(sent.localIp, "192.168.1.20");
    StoreFlag(sent.mirrorFlag, false); // no page of a backup sets it: listed last, by name
    // The field localIp, "Local IP Address" in setup, is here the address of the computer with the
    // shared folder, so page and label change with the operation. The operation itself belongs to
    // no page and is listed under its plain name.
    EXPECT_EQ(Rows(received, sent),
              (std::vector<Row>{
                  {"hostName", "Shared folder", "Computer Name", "fileserver", "backup-pc"},
                  {"localIp", "Shared folder", "Host IP Address", "192.168.1.1", "192.168.1.20"},
                  {"mirrorFlag", "", "mirrorFlag", "on", "off"},
                  {"operation", "", "operation", "setup (0)", "backup (2)"},
              }));
}

TEST(RecordChanges, EachChangeCarriesTheValuesOfItsFieldsKind)
{
    ServerSettings received{};
    StoreText(received.description, "Caf\xe9 files");
    StoreText(received.ispPassword, "dial");
    received.language = 1; // the login's result: no code page
    ServerSettings sent = received;
    StoreText(sent.description, "");
    StoreFlag(sent.dhcpFlag, true);
    StoreText(sent.ispPassword, "");
    sent.language = 932;
    sent.operation = kOpSetup;
    std::map<std::string, std::pair<FieldValue, FieldValue>> values;
    for (const FieldChange& c : RecordChanges(received, sent, "CP1252"))
        values[c.field->name] = {c.beforeValue, c.afterValue};
    using V = std::pair<FieldValue, FieldValue>;
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(values["description"], V(QStringLiteral("Café files"), QString()));
    EXPECT_EQ(values["dhcpFlag"], V(false, true));
    EXPECT_EQ(values["ispPassword"], V(SecretValue{true}, SecretValue{false}));
    EXPECT_EQ(values["language"], V(std::monostate{}, std::int32_t{932}));
}

} // namespace
