// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LabelRoles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>

namespace {

constexpr char kRoleProperty[] = "kx20LabelRole";
constexpr char kDescribedProperty[] = "kx20Describes";
// Set on a list or progress bar whose template text is its name: a label does not rename it.
constexpr char kOwnNameProperty[] = "kx20OwnName";

enum class LabelRole { Plain, Heading, StatusLine };

LabelRole RoleOf(const QLabel* label)
{
    return static_cast<LabelRole>(label->property(kRoleProperty).toInt());
}

// A heading or a status line: its role, and its text on one line as its name.
class RoleLabelAccessible final : public QAccessibleWidget {
public:
    RoleLabelAccessible(QLabel* label, QAccessible::Role role) : QAccessibleWidget(label, role) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return SingleLineText(static_cast<const QLabel*>(widget())->text());
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* RoleLabelFactory(const QString& /*className*/, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (label == nullptr)
        return nullptr;
    switch (RoleOf(label)) {
    case LabelRole::Heading:
        return new RoleLabelAccessible(label, QAccessible::Heading);
    case LabelRole::StatusLine:
        return new RoleLabelAccessible(label, QAccessible::StatusBar);
    case LabelRole::Plain:
        break;
    }
    return nullptr;
}

void SetRole(QLabel* label, LabelRole role)
{
    static const bool installed = [] {
        QAccessible::installFactory(RoleLabelFactory);
        return true;
    }();
    (void)installed;
    label->setProperty(kRoleProperty, static_cast<int>(role));
}

bool IsWideScript(QChar c)
{
    const QChar::Script s = c.script();
    return s == QChar::Script_Han || s == QChar::Script_Hiragana || s == QChar::Script_Katakana ||
           s == QChar::Script_Bopomofo || (c.unicode() >= 0x3000 && c.unicode() <= 0x303F) ||
           (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
}

// The name a label gives `control`, when it is the control's: a button or list with a text or
// name of its own keeps it.
bool TakesNameFromLabel(const QWidget* control)
{
    if (control->property(kOwnNameProperty).toBool())
        return false;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().isEmpty();
    return true;
}

} // namespace

void MarkAsHeading(QLabel* label)
{
    SetRole(label, LabelRole::Heading);
}

void MarkAsStatusLine(QLabel* label)
{
    SetRole(label, LabelRole::StatusLine);
}

void SetDescribedControl(QLabel* label, QWidget* control)
{
    label->setProperty(kDescribedProperty, QVariant::fromValue(QPointer<QWidget>(control)));
}

void KeepOwnAccessibleName(QWidget* control)
{
    control->setProperty(kOwnNameProperty, true);
}

void ChangedLabelText(QLabel* label)
{
    if (QWidget* named = label->buddy(); named != nullptr && TakesNameFromLabel(named))
        named->setAccessibleName(FieldNameText(label->text()));
    if (QWidget* described = label->property(kDescribedProperty).value<QPointer<QWidget>>())
        described->setAccessibleDescription(DescriptionText(label->text()));
}

QString SingleLineText(const QString& text)
{
    QString out;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (!out.isEmpty() && !(IsWideScript(out.back()) && IsWideScript(line.front())))
            out += u' ';
        out += line;
    }
    return out;
}

QString FieldNameText(const QString& labelText)
{
    QString name = labelText;
    // "&&" shows one '&'; a lone '&' marks the mnemonic.
    name.replace(QLatin1String("&&"), QLatin1String("\x01"));
    name.remove(u'&');
    name.replace(u'\x01', u'&');
    name = SingleLineText(name);
    while (name.endsWith(u':') || name.endsWith(QChar(0xFF1A)))
        name = name.chopped(1).trimmed();
    return name;
}

QString DescriptionText(const QString& labelText)
{
    QString text = SingleLineText(labelText);
    const bool ascii = text.startsWith(u'(') && text.endsWith(u')');
    const bool wide = text.startsWith(QChar(0xFF08)) && text.endsWith(QChar(0xFF09));
    if ((ascii || wide) && text.size() >= 2)
        text = text.mid(1, text.size() - 2).trimmed();
    return text;
}
