// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CDialogBuilder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <vector>

#include "platform/Anchors.h"
#include "platform/Decoration.h"
#include "platform/DialogIds.h"
#include "platform/LabelClick.h"
#include "platform/LabelRoles.h"
#include "platform/Services.h"

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

int MulDiv(int value, int numerator, int denominator)
{
    // Rounded like the Windows function, for positive and negative values.
    const long long product = static_cast<long long>(value) * numerator;
    // Half the denominator is added away from zero before the truncating division: 7 * 6 / 4
    // becomes (42 + 2) / 4 = 11, and -7 gives -11. This needs a positive denominator; the calls
    // here pass 4 or 8.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

Qt::Alignment TextAlignment(std::uint32_t style)
{
    Qt::Alignment h = Qt::AlignLeft;
    // Centring wins when both the centre and the right style are set.
    if (style & CS_CENTER)
        h = Qt::AlignHCenter;
    else if (style & CS_RIGHT)
        h = Qt::AlignRight;
    return h | Qt::AlignTop;
}

QWidget* CreateControl(const DlgControl& c, QWidget* parent, QButtonGroup*& radioGroup)
{
    const QString text = QString::fromUtf8(c.text != nullptr ? c.text : "");
    QWidget* w = nullptr;
    // As in a dialog template, a group runs from one CS_GROUP control to the next.
    if (c.style & CS_GROUP)
        radioGroup = nullptr;
    switch (c.kind) {
    case CtlKind::Static: {
        // Its role first: the text it is given makes screen readers look at it.
        auto* label = new QLabel(parent);
        if (c.style & CS_BOLD)
            MarkAsHeading(label);
        if (c.style & CS_STATUS)
            MarkAsStatusLine(label);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(!(c.style & CS_NOWRAP));
        label->setAlignment(TextAlignment(c.style));
        if (c.style & CS_BORDER)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (c.style & CS_BOLD) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        label->setText(text);
        w = label;
        break;
    }
    case CtlKind::GroupBox:
        w = new QGroupBox(text, parent);
        break;
    case CtlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setText(text);
        if (c.style & CS_PASSWORD)
            edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly(c.style & CS_READONLY);
        w = edit;
        break;
    }
    case CtlKind::PushButton:
    case CtlKind::DefPushButton: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        button->setDefault(c.kind == CtlKind::DefPushButton);
        w = button;
        break;
    }
    case CtlKind::CheckBox:
        w = new QCheckBox(text, parent);
        break;
    case CtlKind::RadioButton: {
        auto* radio = new QRadioButton(text, parent);
        if (radioGroup == nullptr) {
            radioGroup = new QButtonGroup(parent);
            radioGroup->setExclusive(true);
        }
        radioGroup->addButton(radio);
        w = radio;
        break;
    }
    case CtlKind::ListBox: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // As in a list box, a click with Ctrl held does not leave it without a selection.
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
            if (list->selectedItems().isEmpty() && list->currentItem() != nullptr)
                list->currentItem()->setSelected(true);
        });
        w = list;
        break;
    }
    case CtlKind::ListView: {
        auto* view = new QTreeWidget(parent);
        view->setRootIsDecorated(false);
        view->setUniformRowHeights(true);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setAllColumnsShowFocus(true);
        view->setColumnCount(0);
        view->header()->setStretchLastSection(false);
        view->header()->setSectionsMovable(false);
        w = view;
        break;
    }
    case CtlKind::Progress: {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);
        w = bar;
        break;
    }
    case CtlKind::OwnerDraw: {
        // It paints a picture: screen readers see an image, not a button without a name.
        auto* button = new QPushButton(parent);
        button->setFlat(true);
        button->setAutoDefault(false);
        MarkAsDecoration(button);
        w = button;
        break;
    }
    }
    // A list or progress bar shows no text of its own: its template text is its name, short and
    // in the language of the texts.
    if ((c.kind == CtlKind::ListView || c.kind == CtlKind::ListBox ||
         c.kind == CtlKind::Progress) &&
        !text.isEmpty()) {
        w->setAccessibleName(QCoreApplication::translate("DialogTemplate", c.text));
        KeepOwnAccessibleName(w);
    }
    if (c.kind == CtlKind::Static || c.kind == CtlKind::GroupBox || c.kind == CtlKind::OwnerDraw)
        w->setFocusPolicy(Qt::NoFocus);
    else if (c.style & CS_NOTABSTOP)
        w->setFocusPolicy(Qt::ClickFocus);
    if (c.style & CS_DISABLED)
        w->setEnabled(false);
    if (c.style & CS_HIDDEN)
        w->setVisible(false);
    w->setProperty(kControlIdProperty, static_cast<int>(c.id));
    if (c.id > 0)
        w->setObjectName(QStringLiteral("ctl%1").arg(c.id));
    return w;
}

} // namespace

QFont CDialogBuilder::DialogFont()
{
    // As dialog templates do for their language, the Chinese and Japanese texts use a font
    // made for them; dialog units then follow its taller lines.
    QFont font = QApplication::font();
    const QString family = font.family();
    switch (Services::Strings().Variant()) {
    case 1041:
        // The application's family stays second, as the fallback where the first one is not
        // installed.
        font.setFamilies({QStringLiteral("Noto Sans CJK JP"), family});
        break;
    case 1028:
        font.setFamilies({QStringLiteral("Noto Sans CJK TC"), family});
        break;
    default:
        break;
    }
    return font;
}

QSize CDialogBuilder::BaseUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(QLatin1String(kAlphabet));
    // The alphabet has 52 letters, so width / 26 is twice the average width, and (n + 1) / 2
    // halves it with rounding: 390 pixels give 15, then 8.
    return {(width / 26 + 1) / 2, fm.height()};
}

QRect CDialogBuilder::MapDialogRect(const QRect& dlu, QSize base)
{
    const int left = MulDiv(dlu.left(), base.width(), 4);
    const int top = MulDiv(dlu.top(), base.height(), 8);
    // The far edges are mapped and the size is their difference, so controls that touch in dialog
    // units also touch in pixels. With a base width of 7, x = 2 and cx = 1 map to 4 and 5, a width
    // of 1; mapping cx alone would give 2 and overlap the neighbour at x = 3.
    const int right = MulDiv(dlu.left() + dlu.width(), base.width(), 4);
    const int bottom = MulDiv(dlu.top() + dlu.height(), base.height(), 8);
    return {left, top, right - left, bottom - top};
}

QSize CDialogBuilder::TemplateSize(const DlgTemplate& tmpl)
{
    return MapDialogRect(QRect(0, 0, tmpl.cx, tmpl.cy), BaseUnits(DialogFont())).size();
}

void CDialogBuilder::Build(const DlgTemplate& tmpl, QWidget* parent)
{
    const QFont font = DialogFont();
    const QSize base = BaseUnits(font);
    parent->setFont(font);
    // The template's size is the least the dialog takes; anchored controls follow its growth.
    const QSize size = MapDialogRect(QRect(0, 0, tmpl.cx, tmpl.cy), base).size();
    parent->setMinimumSize(size);
    Anchors::Install(parent, size);
    parent->setProperty(kDialogIdProperty, tmpl.id);

    std::vector<std::pair<QLabel*, DlgItemId>> buddies;
    std::vector<std::pair<QLabel*, DlgItemId>> descriptions;
    QButtonGroup* radioGroup = nullptr;
    for (const DlgControl& c : tmpl.controls) {
        QWidget* w = CreateControl(c, parent, radioGroup);
        Anchors::SetTemplateRect(w, MapDialogRect(QRect(c.x, c.y, c.cx, c.cy), base));
        if (c.kind == CtlKind::Static && c.buddy != 0)
            (c.style & CS_DESCRIBES ? descriptions : buddies)
                .emplace_back(static_cast<QLabel*>(w), c.buddy);
    }
    // A label names the control it is the buddy of; the target exists only now.
    for (auto& [label, id] : buddies) {
        if (QWidget* target = FindDlgItem(parent, id)) {
            label->setBuddy(target);
            ChangedLabelText(label);
            auto* button = qobject_cast<QAbstractButton*>(target);
            if (button != nullptr && button->text().isEmpty())
                ForwardLabelClicks(label, button);
        }
    }
    for (auto& [label, id] : descriptions) {
        if (QWidget* target = FindDlgItem(parent, id)) {
            SetDescribedControl(label, target);
            ChangedLabelText(label);
        }
    }
}
