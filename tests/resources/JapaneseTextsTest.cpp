// SPDX-License-Identifier: GPL-3.0-or-later
// With the Japanese texts every text a user meets is Japanese: each page of both modes with its
// window title and buttons, the warnings and questions of the main routes through the pages,
// the review of the changes and the saved settings, the status lines, and the messages the
// search, the transport and the appliance's results bring. A text that still holds English
// words fails; the important ones are compared with their Japanese.
#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "discovery/SearchReport.h"
#include "finish/ApplyStatus.h"
#include "platform/CTableBox.h"
#include "platform/DialogIds.h"
#include "protocol/LoginExchange.h"
#include "protocol/PackageSender.h"
#include "protocol/ResultText.h"
#include "protocol/SettingsExchange.h"
#include "protocol/TransportMessage.h"
#include "protocol/UserText.h"
#include "settings/DestructiveWork.h"
#include "support/TestInterface.h"
#include "support/WizardFixture.h"

namespace {

// The first English word left in `text`: a run of four or more ASCII letters that is no
// product name, technical term, address, file or option name, nor one of `alsoAllowed`.
QString EnglishLeft(QString text, const QStringList& alsoAllowed = {})
{
    static const QRegularExpression allowed(
        QStringLiteral("https?://\\S+|--[a-z]+|[\\w.*-]+\\.(pkg|PKG|conf|pch|tgz|json|hie|\\*)\\b|"
                       "(?<!\\w)/[\\w./-]+|www(\\.\\w+)+|"
                       "ss -ulpn 'sport = :7789'|man kx20-setup|No appliance found|Bind error|"
                       "Dynamic Host Configuration Protocol|Disk On Chip|"
                       "\\b(Ostrel|Talvane|Windows|README|DHCP|RAID|IPv4|Samba|fstat|GiB|MiB|KiB)"
                       "(?![A-Za-z])"));
    text.remove(allowed);
    for (const QString& word : alsoAllowed)
        text.remove(word);
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{4,}"));
    const QRegularExpressionMatch m = word.match(text);
    return m.hasMatch() ? m.captured() : QString();
}

// Fails on a text that holds English, naming where it was shown.
void ExpectJapanese(const QString& text, const std::string& where,
                    const QStringList& alsoAllowed = {})
{
    const QString left = EnglishLeft(text, alsoAllowed);
    EXPECT_TRUE(left.isEmpty()) << where << ": \"" << left.toStdString() << "\" in \""
                                << text.toStdString() << "\"";
}

QString WithoutMnemonic(QString text)
{
    return text.remove(QStringLiteral("(&")).remove(u'&');
}

// Every text the widgets below `root` show, or give screen readers as a name, with where.
std::vector<std::pair<std::string, QString>> ShownTexts(QWidget* root)
{
    std::vector<std::pair<std::string, QString>> texts;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root))
            continue;
        const std::string where =
            "control " + std::to_string(GetDlgCtrlID(w)) + " " + w->metaObject()->className();
        if (const auto* label = qobject_cast<QLabel*>(w))
            texts.emplace_back(where, label->text());
        else if (const auto* button = qobject_cast<QAbstractButton*>(w))
            texts.emplace_back(where, WithoutMnemonic(button->text()));
        else if (const auto* group = qobject_cast<QGroupBox*>(w))
            texts.emplace_back(where, group->title());
        if (const auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                texts.emplace_back(where + " item", list->item(i)->text());
        }
        // The server list's rows hold what the appliances reported; its headings are ours.
        if (const auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (int c = 0; c < tree->columnCount(); ++c)
                texts.emplace_back(where + " column", tree->headerItem()->text(c));
        }
        if (qobject_cast<QAbstractItemView*>(w) != nullptr || qobject_cast<QProgressBar*>(w))
            texts.emplace_back(where + " name", w->accessibleName());
    }
    return texts;
}

TEST(JapaneseTexts, EveryPageOfBothModesWithItsTitleAndButtons)
{
    ScopedStringVariant japanese(1041);
    const std::map<int, QString> titles = {
        {IDD_WELCOME, QStringLiteral("Ostrel Talvane KX20セットアップへようこそ")},
        {IDD_SERVER_LIST, QStringLiteral("Ostrel KX20の一覧")},
        {IDD_HOST, QStringLiteral("ネットワークの設定")},
        {IDD_LAN, QStringLiteral("ネットワークの設定（続き）")},
        {IDD_ISP, QStringLiteral("ISP情報")},
        {IDD_INTERNET, QStringLiteral("ISP情報（続き）")},
        {IDD_PASSWORD, QStringLiteral("管理者パスワード")},
        {IDD_LANGUAGE, QStringLiteral("言語の選択")},
        {IDD_SELECT, QStringLiteral("サービスの選択")},
        {IDD_DISK, QStringLiteral("ハードディスクのミラー")},
        {IDD_BACKUP, QStringLiteral("バックアップ")},
        {IDD_RESTORE, QStringLiteral("復元")},
        {IDD_UPDATE, QStringLiteral("ファームウェアの更新")},
        {IDD_FINISH, QStringLiteral("終了")},
    };
    std::set<int> seen;
    for (const bool service : {false, true}) {
        WizardFixture w(service ? QStringLiteral("kx20-setup service")
                                : QStringLiteral("kx20-setup"));
        theSettings = AcceptedRecord();
        for (int index = 0; index < w.sheet->GetPageCount(); ++index) {
            ASSERT_TRUE(w.sheet->SetActivePage(index));
            const std::string page = "page " + std::to_string(w.Template());
            EXPECT_EQ(w.sheet->windowTitle(), titles.at(w.Template())) << page;
            for (const auto& [where, text] : ShownTexts(w.sheet.get())) {
                // The row of the pretended appliance is what it reported.
                ExpectJapanese(text, page + " " + where, {QStringLiteral("Pretended Server")});
            }
            seen.insert(w.Template());
        }
        EXPECT_EQ(WithoutMnemonic(w.sheet->CancelButton()->text()), QStringLiteral("キャンセル"));
    }
    EXPECT_EQ(seen.size(), titles.size());
}

void SetText(WizardFixture& w, DlgItemId id, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(w.Page()->GetDlgItem(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

TEST(JapaneseTexts, WarningsAndQuestionsOnTheWayThroughThePages)
{
    ScopedStringVariant japanese(1041);
    const QString warning = QStringLiteral("警告");
    const QString setup = QStringLiteral("KX20 セットアップ");
    const QString service = QStringLiteral("KX20 保守");
    const QString cancel = Services::Strings().Load(IDS_CONFIRM_CANCEL);
    struct Route {
        const char* name;
        bool service;
        int page;
        std::function<void(WizardFixture&)> input;
        bool next; // Next; otherwise Cancel
        QString text;
        QString caption;
    } routes[] = {
        {"no computer name", false, SetupPage::Host,
         [](WizardFixture& w) { SetText(w, IDC_HOST_COMPUTER_NAME, QString()); }, true,
         QStringLiteral("コンピューター名を入力してください。\n"), warning},
        {"a LAN address that is none", false, SetupPage::LocalNetwork,
         [](WizardFixture& w) { SetText(w, IDC_LAN_IP, QStringLiteral("10.0.0.300")); }, true,
         QStringLiteral("IPアドレスを確認してください。\n"), warning},
        {"no primary DNS", false, SetupPage::InternetAddress,
         [](WizardFixture& w) { SetText(w, IDC_INET_PRIMARY_DNS, QString()); }, true,
         QStringLiteral("優先DNSを確認してください。\n"), warning},
        {"a computer name with a character the code page lacks", false, SetupPage::Host,
         [](WizardFixture& w) { SetText(w, IDC_HOST_COMPUTER_NAME, QStringLiteral("\u00e9")); },
         true,
         QStringLiteral("コンピューター名に、アプライアンスに送信できない文字（\u00e9）が含まれて"
                        "います。ほかの文字を使ってください。"),
         warning},
        {"cancel in setup mode", false, SetupPage::Language, [](WizardFixture&) {}, false, cancel,
         setup},
        {"no shared folder", true, ServicePage::Backup, [](WizardFixture&) {}, true,
         QStringLiteral("コンピューター名と共有フォルダー名を入力してください。\n"), warning},
        {"a ratio that is no number", true, ServicePage::DiskMirror,
         [](WizardFixture& w) { SetText(w, IDC_DISK_USERS, QStringLiteral("x")); }, true,
         QStringLiteral("ユーザー領域は、25のような整数のパーセント値で入力してください。"),
         warning},
        {"ratios that do not add up", true, ServicePage::DiskMirror,
         [](WizardFixture& w) { SetText(w, IDC_DISK_USERS, QStringLiteral("90")); }, true,
         QStringLiteral("ハードディスクのパーティション比率が正しくありません。"), warning},
        {"no patch file", true, ServicePage::FirmwareUpdate, [](WizardFixture&) {}, true,
         QStringLiteral("パッチファイルを指定してください。\n"), warning},
        {"cancel in service mode", true, ServicePage::Selection, [](WizardFixture&) {}, false,
         cancel, service},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        WizardFixture w(r.service ? QStringLiteral("kx20-setup service")
                                  : QStringLiteral("kx20-setup"));
        theSettings = AcceptedRecord();
        ASSERT_TRUE(w.sheet->SetActivePage(r.page));
        r.input(w);
        w.boxes.shown.clear();
        w.boxes.answers = {IDCANCEL};
        r.next ? w.sheet->PressNext() : w.sheet->PressCancel();
        ASSERT_EQ(w.boxes.shown.size(), 1u);
        EXPECT_EQ(w.boxes.shown[0].text, r.text);
        EXPECT_EQ(w.boxes.shown[0].caption, r.caption);
        ExpectJapanese(w.boxes.shown[0].text, r.name);
        EXPECT_EQ(w.sheet->GetActiveIndex(), r.page);
    }
}

TEST(JapaneseTexts, TheFinishPageAsksReviewsAndSaves)
{
    ScopedStringVariant japanese(1041);
    // A disk service that cleans the disk asks before it starts.
    {
        WizardFixture w(QStringLiteral("kx20-setup service"));
        theSettings = AcceptedRecord();
        theSettings.operation = kOpDiskService;
        StoreFlag(theSettings.cleanDiskFlag, true);
        StoreText(theSettings.hostName, "0.50");
        StoreText(theSettings.localIp, "0.30");
        StoreText(theSettings.subnetMask, "0.20");
        theApp.m_nServiceItem = 0;
        ASSERT_TRUE(w.sheet->SetActivePage(ServicePage::Finish));
        w.boxes.answers = {IDCANCEL};
        w.sheet->PressFinish();
        ASSERT_EQ(w.boxes.shown.size(), 1u);
        EXPECT_EQ(w.boxes.shown[0].caption, QStringLiteral("KX20 保守"));
        // Two sentences of what will happen, with no blank between them in Japanese.
        EXPECT_EQ(w.boxes.shown[0].text,
                  QStringLiteral("アプライアンスのハードディスクを消去します。ディスク上のファイル"
                                 "はすべて削除されます。ハードディスクのパーティションを分割し直し"
                                 "ます（ユーザー 50%、メール 30%、Web 20%）。ディスク上のファイル"
                                 "が失われることがあります。\n\nウィザードが結果を表示するまで、"
                                 "アプライアンスの電源を入れたまま、ネットワークにつないでおいて"
                                 "ください。\n\n今すぐディスクの作業を始めますか？"));
    }

    WizardFixture w(QStringLiteral("kx20-setup"));
    theApp.m_loginSettings = AcceptedRecord();
    theSettings = AcceptedRecord();
    StoreText(theSettings.hostName, "nas");
    StoreFlag(theSettings.dhcpFlag, true);
    StoreText(theSettings.adminPassword, "secret1");
    ASSERT_TRUE(w.sheet->SetActivePage(SetupPage::Finish));

    // The review, as the box shows it.
    QString caption, text;
    QStringList columns;
    std::vector<QStringList> rows;
    AnswerNextModal([&](QWidget* modal) {
        auto* table = modal->findChild<QTableWidget*>(QString::fromLatin1(CTableBox::kTableName));
        if (table == nullptr)
            return false;
        caption = modal->windowTitle();
        text = modal->findChild<QLabel*>(QString::fromLatin1(CTableBox::kTextName))->text();
        for (int c = 0; c < table->columnCount(); ++c)
            columns << table->horizontalHeaderItem(c)->text();
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells << table->item(r, c)->text();
            rows.push_back(cells);
        }
        ExpectJapanese(WithoutMnemonic(modal->findChild<QAbstractButton*>()->text()),
                       "the review's button");
        qobject_cast<QDialog*>(modal)->reject();
        return true;
    });
    QTest::mouseClick(w.Page()->GetDlgItem(IDC_FINISH_REVIEW), Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("変更の確認"));
    EXPECT_EQ(text, QStringLiteral("「完了」を押すと、アプライアンスの次の3項目の設定が変わります。"
                                   "「アプライアンスの現在値」はログイン時に報告された値です。"
                                   "パスワードは表示しません。"));
    EXPECT_EQ(columns,
              (QStringList{QStringLiteral("ページ"), QStringLiteral("設定項目"),
                           QStringLiteral("アプライアンスの現在値"), QStringLiteral("完了後")}));
    const std::vector<QStringList> expected = {
        {QStringLiteral("ホスト情報"), QStringLiteral("コンピューター名"), QStringLiteral("kx20"),
         QStringLiteral("nas")},
        {QStringLiteral("ローカルネットワーク"), QStringLiteral("DHCPを有効化"),
         QStringLiteral("オフ"), QStringLiteral("オン")},
        {QStringLiteral("管理者パスワード"), QStringLiteral("パスワード"),
         QStringLiteral("（非表示）"), QStringLiteral("（変更あり）")}};
    EXPECT_EQ(rows, expected);

    // Saving the settings asks about the passwords and says where they went.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeFileDialog files;
    files.saveAnswers = {dir.filePath(QStringLiteral("kx20-settings.json"))};
    w.boxes.shown.clear();
    w.boxes.answers = {IDNO};
    QTest::mouseClick(w.Page()->GetDlgItem(IDC_FINISH_SAVE_SETTINGS), Qt::LeftButton);
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_TRUE(w.boxes.shown[0].text.startsWith(QStringLiteral("パスワードも設定ファイルに"
                                                                "保存しますか？")));
    ExpectJapanese(w.boxes.shown[0].text, "the question about the passwords");
    EXPECT_EQ(w.Page()->GetDlgItemText(IDC_FINISH_STATUS),
              QStringLiteral("設定をkx20-settings.jsonに保存しました（パスワードは含みません）。"));
}

TransportFailure Failure(TransportFault fault, const char* text, int error)
{
    TransportFailure f;
    f.fault = fault;
    f.text = text;
    f.error = error;
    return f;
}

TEST(JapaneseTexts, StatusLinesAndTheMessagesOfTheSearchTheTransportAndTheResults)
{
    using std::chrono::seconds;
    ScopedStringVariant japanese(1041);
    // Texts with their Japanese.
    const std::pair<QString, QString> exact[] = {
        {TransferStatus(1024 * 1024, 4 * 1024 * 1024, seconds(12)),
         QStringLiteral("パッケージを送信しています：25%（1.00 MiB/4.00 MiB）、残り約12秒。")},
        {TransferStatus(10, 100, std::nullopt),
         QStringLiteral("パッケージを送信しています：10%（10 バイト/100 バイト）。")},
        {WaitStatus(seconds(65), seconds(13 * 60), true),
         QStringLiteral("応答待ち：1:05（最長 13 分）。\n"
                        "数分かかることがあります。電源は切らないでください。")},
        {WaitStatus(seconds(65), std::nullopt, false),
         QStringLiteral("応答待ち：1:05。\n設定を適用中です。電源は切らないでください。")},
        {RetryStatus(), QStringLiteral("何も完了していません。メッセージが示す箇所を修正してから"
                                       "「完了」を押し、もう一度送信してください。")},
        {SearchingText(2), QStringLiteral("検索中\u2026 2台見つかりました")},
        {QString::fromStdString(ResultMessageFor(kOpSetup, 0, 3, "").text),
         QStringLiteral("アプライアンスがエラー3を報告しました。操作は実行されていない可能性が"
                        "あります。")},
        {QString::fromStdString(ResultMessageFor(kOpSetup, 0, 3, "").caption),
         QStringLiteral("エラー")},
        {QString::fromStdString(ResultMessageFor(kOpBackup, 1, 2, "").text),
         QStringLiteral("IPアドレスが正しくありません。")},
        {QString::fromStdString(UserText("SettingsExchange", kTransmissionFailText)),
         QStringLiteral("パッケージを送信できませんでした。")},
    };
    for (const auto& [text, japaneseText] : exact)
        EXPECT_EQ(text, japaneseText);

    // Every branch of the composed texts.
    std::vector<std::pair<std::string, QString>> texts;
    SearchPlan plan;
    plan.via = {TestInterface(3, "eth0", "10.77.0.1", true, true, true),
                TestInterface(3, "eth1", "10.78.0.1", true, false, true),
                TestInterface(3, "br0", "172.18.0.1", true, true, true),
                TestInterface(3, "br1", "172.19.0.1", true, true, true)};
    plan.refused = {"ppp0: " + UserText("NetInterfaces", "has no IPv4 address")};
    SearchPlan routed;
    routed.routed = true;
    SearchPlan destinations;
    destinations.destinations = true;
    for (const SearchPlan* p : {&plan, &routed, &destinations}) {
        texts.emplace_back("nothing found", NothingFoundText(*p, {"127.255.255.255"}));
        texts.emplace_back("nothing found box", NothingFoundMessageDetail(*p, {"127.255.255.255"}));
        texts.emplace_back("found", FoundText(3, *p));
    }
    const std::string success = Services::Strings().Load(IDS_COMPLETE).toStdString();
    for (const std::int32_t operation : {kOpSetup, kOpDiskService, kOpFirmwareUpdate}) {
        for (const int code : {0, 1, 2, 3, 4, 5, 6, 9, -1}) {
            const ResultMessage m = ResultMessageFor(operation, 0, code, success);
            texts.emplace_back("result", QString::fromStdString(m.text));
            texts.emplace_back("result caption", QString::fromStdString(m.caption));
        }
    }
    for (const int code : {1, 2, 3, 4, 5, 6, 7, 8 | 1 | 2 | 4 | 16 | 32 | 64})
        texts.emplace_back("backup result",
                           QString::fromStdString(ResultMessageFor(kOpBackup, 1, code, "").text));
    for (const int code : {1, 2, 3, 4, 5, 255})
        texts.emplace_back("flash result", QString::fromStdString(
                                               ResultMessageFor(kOpFlashReset, 4, code, "").text));
    for (const char* fixed :
         {kInvalidPackageText, kMissingPackageText, kFstatFailedText, kNoAcknowledgementText,
          kShortReadText, kPackageChangedText, kPackageTooLargeText, kPackageFilter})
        texts.emplace_back("transfer", QString::fromStdString(UserText("PackageSender", fixed)));
    texts.emplace_back("refused package",
                       QString::fromStdString(RefusedPackageText("RSFail: disk full")));
    for (const int version : {0, 2})
        for (const bool service : {false, true})
            if (const char* refusal = VersionRefusal(version, service))
                texts.emplace_back("version",
                                   QString::fromStdString(UserText("LoginExchange", refusal)));
    ServerSettings record = AcceptedRecord();
    for (const std::int32_t operation : {kOpFlashReset, kOpFirmwareUpdate, kOpDiskService}) {
        record.operation = operation;
        StoreText(record.hostName, "0.50");
        StoreText(record.localIp, "0.30");
        StoreText(record.subnetMask, "0.20");
        StoreFlag(record.cleanDiskFlag, true);
        texts.emplace_back("question", DestructiveQuestion(record, "CP932").value_or(QString()));
    }
    // The system's own words for an error come in its language; they are left out.
    TransportFailure send = Failure(TransportFault::Send, "Client sendto fail", 0);
    SendFailure unreachable;
    unreachable.destination.sin_addr.s_addr = inet_addr("10.77.0.255");
    unreachable.interfaceName = "eth0";
    unreachable.error = EHOSTUNREACH;
    SendFailure partial = unreachable;
    partial.interfaceName.clear();
    partial.error = 0;
    partial.sent = 10;
    partial.length = 100;
    send.sends = {unreachable, partial, unreachable, partial, unreachable};
    const TransportFailure failures[] = {
        Failure(TransportFault::ReplyBind, "Bind error", EADDRINUSE),
        Failure(TransportFault::ReplyBind, "Bind error", ENOBUFS),
        Failure(TransportFault::BroadcastSocket, "Client binderror", EMFILE), send};
    for (const TransportFailure& f : failures) {
        QString text = QString::fromStdString(TransportMessage(f));
        for (const int error : {f.error, EHOSTUNREACH})
            text.remove(QString::fromLocal8Bit(std::strerror(error)));
        texts.emplace_back("transport", text);
    }
    for (const auto& [where, text] : texts) {
        EXPECT_FALSE(text.isEmpty()) << where;
        ExpectJapanese(text, where, {QStringLiteral("disk full")});
    }
}

} // namespace
