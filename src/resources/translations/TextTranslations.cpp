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

std::span<const TextTranslation> FindTextTranslations(std::string_view language)
{
    if (language == "ja")
        return kJapanese;
    return {};
}
