// SPDX-License-Identifier: GPL-3.0-or-later
// The Japanese texts on the way over the network, against the emulated appliance: the rows of
// the search and what it says below the list, the message when nothing answers, the status
// lines of the transfer and the wait, the appliance's error, and the administration address
// when no browser opens.
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CSetupApp.h"
#include "finish/ApplianceTest.h"
#include "platform/DialogIds.h"

namespace {

using json = nlohmann::json;

json NewAppliance(int code, int delayMs = 0)
{
    return {{"appliances",
             json::array({{{"serverId", 3},
                           {"address", "127.0.0.2"},
                           {"versionText", "SetupVersion-1"},
                           {"record", SetupPagesRecord(3)},
                           {"results", {{"0", {{"code", code}, {"delayMs", delayMs}}}}}}})}};
}

class JapaneseApply : public ApplianceTest {
protected:
    std::string Status(DlgItemId id) const
    {
        return qobject_cast<QLabel*>(sheet->GetActivePage()->GetDlgItem(id))->text().toStdString();
    }

    ScopedStringVariant m_japanese{1041};
};

TEST_F(JapaneseApply, NothingAnswersAndTheListSaysWhatItSearched)
{
    OpenWizard(false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("警告"));
    EXPECT_EQ(boxes.shown[0].text.toStdString(),
              std::string("サーバーが見つかりませんでした。\n127.255.255.255からアプライアンス"
                          "の応答はありませんでした。\n一覧の下に、検索した範囲と確認する項目"
                          "を表示しています。"));
    EXPECT_EQ(
        Status(IDC_LIST_STATUS),
        std::string("127.255.255.255（--broadcast）からの応答はありませんでした。\n"
                    "考えられる原因：UDPポート7789を遮るファイアウォール、別のネットワーク、"
                    "Wi-Fiのクライアント分離。man kx20-setup の「No appliance found」を参照して"
                    "ください。"));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Ostrel KX20の一覧"));
}

TEST_F(JapaneseApply, ASetupTheApplianceRefusesKeepsThePageWithJapaneseStatusLines)
{
    ASSERT_TRUE(Start(NewAppliance(3, 1200)));
    WritePackage("setup.pkg", 3000);
    OpenWizard(false);
    ASSERT_FALSE(HasFatalFailure());
    // The new appliance's row and what the search found.
    auto* rows = qobject_cast<QTreeWidget*>(sheet->m_viewHostPage.GetDlgItem(IDC_LIST_SERVERS));
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("新しいサーバー"));
    EXPECT_EQ(rows->topLevelItem(0)->text(1), QStringLiteral("設定が必要"));
    EXPECT_EQ(Status(IDC_LIST_STATUS), std::string("1台見つかりました。"));

    ChooseAndNext();
    WalkSetupToFinish();
    ASSERT_FALSE(HasFatalFailure());
    Page().m_bOpenAdminPage = false;
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QString now = QString::fromStdString(Status(IDC_FINISH_STATUS));
        if (seen.isEmpty() || seen.back() != now)
            seen << now;
    });
    poll.start(5);
    sheet->PressFinish();
    poll.stop();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("エラー"));
    EXPECT_EQ(boxes.shown[0].text.toStdString(),
              std::string("アプライアンスがエラー3を報告しました。操作は"
                          "実行されていない可能性があります。"));
    EXPECT_EQ(boxes.shown[0].type, static_cast<unsigned>(MB_ICONSTOP));
    const QString all = seen.join(QStringLiteral(" | "));
    const auto any = [&](const QString& start) {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const QString& text) { return text.startsWith(start); });
    };
    EXPECT_TRUE(any(QStringLiteral("パッケージを送信しています："))) << all.toStdString();
    EXPECT_TRUE(any(QStringLiteral("応答待ち：0:0"))) << all.toStdString();
    EXPECT_EQ(Status(IDC_FINISH_STATUS),
              std::string("何も完了していません。メッセージが示す箇所を修正してから「完了」を"
                          "押し、もう一度送信してください。"));
}

TEST_F(JapaneseApply, WithoutABrowserTheAddressIsShownInJapanese)
{
    ASSERT_TRUE(Start(NewAppliance(0)));
    WritePackage("setup.pkg", 3000);
    LogIn(false);
    WalkSetupToFinish();
    ASSERT_FALSE(HasFatalFailure());
    urls.browserOpens = false;
    sheet->PressFinish();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("情報"));
    EXPECT_EQ(boxes.shown[0].text.toStdString(),
              std::string("正常終了!\n\nシステム管理マネージャー：http://127.0.0.2/adminj/"));
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("KX20 セットアップ"));
    EXPECT_EQ(boxes.shown[1].text.toStdString(),
              std::string("システム管理マネージャーを表示するWebブラウザーを開けませんでした。"
                          "次のアドレスをブラウザーで開いてください。\n\n"
                          "http://127.0.0.2/adminj/"));
}

} // namespace
