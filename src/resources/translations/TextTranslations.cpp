// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own translations of its texts outside the string tables, by language.
#include "platform/TextTranslation.h"

namespace {

// Japanese: the sheet's buttons read as the pages name them (「次へ」, 「完了」), with the
// mnemonic letters of the English buttons.
constexpr TextTranslation kJapanese[] = {
    {"CPropertySheet", "< &Back", "< 戻る(&B)"},
    {"CPropertySheet", "&Next >", "次へ(&N) >"},
    {"CPropertySheet", "&Finish", "完了(&F)"},
    {"CPropertySheet", "&Cancel", "キャンセル"},
    {"DialogTemplate", "Servers", "サーバー"},
    {"DialogTemplate", "Progress", "進行状況"},
    {"CViewHostPage", "Address", "アドレス"},
    {"CViewHostPage", "Interface", "インターフェイス"},
    {"CViewHostPage", "MAC address", "MAC アドレス"},
    {"CViewHostPage", "Version", "バージョン"},
    {"CViewHostPage", "&Search again", "再検索(&S)"},
    {"CViewHostPage", "Searching\u2026 %1 found", "検索中\u2026 %1 台見つかりました"},
    {"CViewHostPage", "%1 found.", "%1 台見つかりました。"},
    {"CViewHostPage", "%1 found, searched on %2.",
     "%1 台見つかりました(検索したインターフェイス: %2)。"},
    {"CViewHostPage", "%1 and %2", "%1、%2"},
    {"CViewHostPage", "%1: %2, broadcast %3", "%1: %2 ブロードキャスト %3"},
    {"CViewHostPage", " (no link)", "(未接続)"},
    {"CViewHostPage", "No request went out: no interface given with --interface can broadcast.",
     "要求は送信されませんでした: --interface で指定したインターフェイスはどれもブロードキャスト"
     "できません。"},
    {"CViewHostPage", "Nothing answered at %1 (--broadcast).",
     "%1 (--broadcast) からの応答はありませんでした。"},
    {"CViewHostPage",
     "No network interface of this computer can broadcast: none is up with an IPv4 address. "
     "Connect it to the appliance's network.",
     "このコンピューターにはブロードキャストできるネットワークインターフェイスがありません"
     "(IPv4 "
     "アドレスを持つ有効なものがありません)。アプライアンスのネットワークに接続してください。"},
    {"CViewHostPage",
     "Nothing answered at %1. Searched on:", "%1 から応答なし。検索したインターフェイス:"},
    {"CViewHostPage", "Nothing answered. Searched on:", "応答なし。検索したインターフェイス:"},
    {"CViewHostPage", "Not searched: %1.", "検索しなかったインターフェイス: %1。"},
    {"CViewHostPage",
     "Likely causes: a firewall dropping the answers to UDP port 7789, the appliance on another "
     "network, or Wi-Fi client isolation. See \"No appliance found\" in man kx20-setup.",
     "考えられる原因: UDP ポート 7789 を遮るファイアウォール、別のネットワーク、Wi-Fi "
     "のクライアント"
     "分離。man kx20-setup の「No appliance found」を参照。"},
    {"CViewHostPage", "See \"No appliance found\" in man kx20-setup.",
     "詳しくは man kx20-setup の「No appliance found」を参照してください。"},
    {"CViewHostPage", "and %1 more: %2", "ほかに %1 個: %2"},
    {"OtherModeNotice",
     "KX20 Setup was started while this service wizard is open. Setup mode needs this wizard "
     "closed first: finish or cancel it, then start KX20 Setup again.",
     "このサービスウィザードが開いている間にKX20 Setupが起動されました。セットアップモードを使う"
     "には、先にこのウィザードを閉じる必要があります。完了またはキャンセルしてから、もう一度KX20 "
     "Setupを起動してください。"},
    {"OtherModeNotice",
     "KX20 Service was started while this setup wizard is open. Service mode needs this wizard "
     "closed first: finish or cancel it, then start KX20 Service again.",
     "このセットアップウィザードが開いている間にKX20 Serviceが起動されました。サービスモードを使う"
     "には、先にこのウィザードを閉じる必要があります。完了またはキャンセルしてから、もう一度KX20 "
     "Serviceを起動してください。"},
};

} // namespace

// Picks the table for one language. A row holds a context, the English text and its translation,
// so the same English text may be translated differently in another context. The English column
// repeats wording used elsewhere, such as "Servers" in the server list template, and both places
// must change together. Translations keep the %1, %2 and %3 of their source, since those are
// filled in later. The returned span owns nothing, but the table has static storage, so it stays
// valid for the whole run.
std::span<const TextTranslation> FindTextTranslations(std::string_view language)
{
    // The comparison is exact and respects case: "ja" matches, "ja_JP" and "JA" don't, so a caller
    // must cut a locale name down to its language code first. The span takes its length from the
    // array, so a new row needs no count to be updated.
    if (language == "ja")
        return kJapanese;
    // An unlisted language gives an empty span rather than an error, so a loop over the result
    // simply runs zero times.
    return {};
}
