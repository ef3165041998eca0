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
};

} // namespace

std::span<const TextTranslation> FindTextTranslations(std::string_view language)
{
    if (language == "ja")
        return kJapanese;
    return {};
}
