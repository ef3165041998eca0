// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSpacerItem>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/CTranslations.h"
#include "platform/DialogIds.h"
#include "platform/StringTable.h"

namespace {

// Window managers cut a title that is wider than its window: a box with a short text gets
// room for the whole caption beside the title bar's buttons.
void KeepCaptionWhole(QMessageBox& box, const QString& caption)
{
    // The cast relies on QMessageBox laying out its content in a grid. If it fails, the box keeps
    // its own width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    // The room for the buttons is an estimate that grows with the font: a text height of 16 pixels
    // adds 128 to the caption's width.
    const int titleBarButtons = 8 * box.fontMetrics().height();
    const int width = box.fontMetrics().horizontalAdvance(caption) + titleBarButtons;
    // A new last row that spans every column widens the whole grid without moving the icon, text
    // or buttons. The layout takes ownership of the spacer.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Turns the type bits into a QMessageBox and the pressed button back into an ID value. Each field
// is masked out by itself: MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0123, which gives
// button set 0x3, icon 0x20 and default 0x100, so No is the default button.
class QtMessageBox final : public IMessageBoxService {
public:
    int Show(QWidget* owner, const QString& text, const QString& caption, unsigned type) override
    {
        QMessageBox box(owner);
        box.setWindowTitle(caption);
        box.setText(text);
        // What a box says can be copied: an address, an error to look up.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The icon field is a number, not a set of flags: 0x30 is the exclamation icon, not stop
        // and question together. The masked value must therefore be compared whole.
        switch (type & MB_ICONMASK) {
        case MB_ICONSTOP:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        if ((type & MB_BUTTONMASK) == MB_YESNOCANCEL) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton((type & MB_DEFMASK) == MB_DEFBUTTON2 ? QMessageBox::No
                                                                      : QMessageBox::Yes);
            // Pressing Escape or closing the window counts as Cancel, whichever button is the
            // default.
            box.setEscapeButton(QMessageBox::Cancel);
        } else if ((type & MB_BUTTONMASK) == MB_OKCANCEL) {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton((type & MB_DEFMASK) == MB_DEFBUTTON2 ? QMessageBox::Cancel
                                                                      : QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
        } else {
            // Every other button set, MB_OK among them, ends up here. With Ok as the escape
            // button, closing the box also returns IDOK.
            box.setStandardButtons(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
        }
        // Last: setting the icon builds the box's layout anew.
        KeepCaptionWhole(box, caption);
        switch (box.exec()) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return IDCANCEL;
        }
    }
};

// The file the user chose in `dialog`, in full; nothing when the dialog was cancelled.
std::optional<QString> ChosenPath(QFileDialog& dialog)
{
    // The check for an empty list protects front() below, which needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().front()).absoluteFilePath();
}

class QtFileDialog final : public IFileDialogService {
public:
    std::optional<QString> GetOpenFileName(QWidget* owner, const QString& filter,
                                           const QString& defaultExt) override
    {
        QFileDialog dialog(owner);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setOption(QFileDialog::ReadOnly, false);
        dialog.setNameFilter(ConvertFileFilter(filter));
        dialog.setDefaultSuffix(defaultExt);
        return ChosenPath(dialog);
    }

    std::optional<QString> GetSaveFileName(QWidget* owner, const QString& filter,
                                           const QString& defaultExt,
                                           const QString& suggestedName) override
    {
        QFileDialog dialog(owner);
        // AnyFile also accepts a name that does not exist yet, which saving to a new file needs.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(ConvertFileFilter(filter));
        dialog.setDefaultSuffix(defaultExt);
        dialog.selectFile(suggestedName);
        return ChosenPath(dialog);
    }
};

// Qt keeps override cursors on a stack, so busy stretches may nest. Each Begin needs its own End,
// and the normal cursor returns with the last one.
class QtBusyCursor final : public IBusyCursorService {
public:
    void Begin() override { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    void End() override { QGuiApplication::restoreOverrideCursor(); }
};

// The desktop's opener, xdg-open, started without a shell; its exit status says whether a
// browser took the URL ("no method available" is a failure). The wait is bounded: an opener that
// runs the browser in its own foreground is left running, and counts as opened.
class XdgOpenUrl final : public IUrlService {
public:
    static constexpr int kStartMs = 5000;
    static constexpr int kExitMs = 10000;

    bool Open(const QUrl& url) override
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral("xdg-open"));
        process->setArguments({url.toString(QUrl::FullyEncoded)});
        // No pipes that would close under a browser once the wizard has ended.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->setStandardInputFile(QProcess::nullDevice());
        process->start();
        if (!process->waitForStarted(kStartMs))
            return false;
        QElapsedTimer clock;
        clock.start();
        // The window keeps painting meanwhile.
        while (!process->waitForFinished(50) && process->state() != QProcess::NotRunning &&
               !clock.hasExpired(kExitMs))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (process->state() != QProcess::NotRunning) {
            // Destroying a QProcess ends its process, so this one is never destroyed, not even
            // when the program ends.
            static auto* s_running = new std::vector<QProcess*>;
            s_running->push_back(process.release());
            return true;
        }
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    }
};

class ResourceStrings final : public IStringService {
public:
    QString Load(int id) const override
    {
        EnsureLoaded();
        return m_table ? m_table->Load(id) : QString();
    }
    int Variant() const override
    {
        EnsureLoaded();
        return m_nVariant;
    }
    bool Select(int variantId)
    {
        for (const StringVariant& v : StringVariants()) {
            if (v.id != variantId)
                continue;
            auto table = CStringTable::LoadResource(QString::fromLatin1(v.name));
            if (!table)
                return false;
            m_table = std::move(table);
            m_nVariant = variantId;
            m_translations.Install(variantId);
            return true;
        }
        return false;
    }

private:
    void EnsureLoaded() const
    {
        if (m_table)
            return;
        // Loading on demand happens inside const methods, so constness is cast away. That is
        // allowed because the object itself, g_strings, is not const.
        auto* self = const_cast<ResourceStrings*>(this);
        // The environment's locale picks the variant, and 1033 is the fallback when that one
        // cannot be loaded.
        if (!self->Select(VariantForLocale(MessagesLocaleFromEnvironment())))
            self->Select(1033);
    }

    std::optional<CStringTable> m_table;
    int m_nVariant = 1033;
    // The texts outside the tables follow the variant.
    CTranslations m_translations;
};

QtMessageBox g_messageBox;
QtFileDialog g_fileDialog;
QtBusyCursor g_busyCursor;
XdgOpenUrl g_url;
ResourceStrings g_strings;

// Installed replacements; null selects the real service. They are not owned, so a replacement must
// be uninstalled before it is destroyed.
IMessageBoxService* g_pMessageBox = nullptr;
IFileDialogService* g_pFileDialog = nullptr;
IBusyCursorService* g_pBusyCursor = nullptr;
IUrlService* g_pUrl = nullptr;
IStringService* g_pStrings = nullptr;

} // namespace

namespace Services {
IMessageBoxService& MessageBox()
{
    return g_pMessageBox ? *g_pMessageBox : g_messageBox;
}
IFileDialogService& FileDialog()
{
    return g_pFileDialog ? *g_pFileDialog : g_fileDialog;
}
IBusyCursorService& BusyCursor()
{
    // The choice is made on every call. CWaitCursor asks once for Begin and again for End, so
    // swapping the service in between sends the two to different objects.
    return g_pBusyCursor ? *g_pBusyCursor : g_busyCursor;
}
IUrlService& Url()
{
    return g_pUrl ? *g_pUrl : g_url;
}
IStringService& Strings()
{
    return g_pStrings ? *g_pStrings : g_strings;
}

void SetMessageBox(IMessageBoxService* service)
{
    g_pMessageBox = service;
}
void SetFileDialog(IFileDialogService* service)
{
    g_pFileDialog = service;
}
void SetBusyCursor(IBusyCursorService* service)
{
    g_pBusyCursor = service;
}
void SetUrl(IUrlService* service)
{
    g_pUrl = service;
}
void SetStrings(IStringService* service)
{
    g_pStrings = service;
}

bool SelectStringVariant(int variantId)
{
    // Acts on the real service even while a replacement is installed; Strings() then still answers
    // from the replacement.
    return g_strings.Select(variantId);
}
} // namespace Services

// Splits at each bar and takes the parts in pairs. "Text (*.a;*.b) |*.a;*.b|All |*.*||" gives six
// parts, the last two empty, and becomes "Text (*.a *.b);;All (*.*)".
QString ConvertFileFilter(const QString& filter)
{
    // "Desc (*.a;*.b) |*.a;*.b|Desc2 |*.*||": pairs of description and patterns.
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // A last part without a partner is dropped, since i + 1 must still be a valid index.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed();
        if (desc.isEmpty() && patterns.isEmpty())
            break;
        // The description is cut at its first parenthesis, because Qt reads the patterns from
        // parentheses and they are added again below.
        const qsizetype paren = desc.indexOf(u'(');
        if (paren >= 0)
            desc = desc.left(paren).trimmed();
        QString qtPatterns = patterns;
        qtPatterns.replace(u';', u' ');
        // The two-argument arg() fills both places in one pass, so a "%2" inside a description is
        // not replaced.
        out << QStringLiteral("%1 (%2)").arg(desc, qtPatterns);
    }
    return out.join(QStringLiteral(";;"));
}
