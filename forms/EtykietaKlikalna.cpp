// SPDX-License-Identifier: GPL-3.0-or-later
// Labels that act as links, for every window.
#include "EtykietaKlikalna.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <utility>

namespace {

// A child of its label, so it goes with it.
class TEtykietaKlikalna : public QObject {
public:
    TEtykietaKlikalna(QLabel* etykieta, std::function<void()> klik, std::function<void(bool)> najazd)
        : QObject(etykieta), etykieta_(etykieta), klik_(std::move(klik)), najazd_(std::move(najazd))
    {
        etykieta->installEventFilter(this);
    }

    void Kliknij() { klik_(); }

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (obj != etykieta_)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            // A press that leaves the label before the release is no click.
            const auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() != Qt::LeftButton || !etykieta_->rect().contains(m->position().toPoint()))
                return false;
            klik_();
            return true;
        }
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            const bool aktywuje = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space;
            if (!aktywuje || k->isAutoRepeat() || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                return false;
            klik_();
            return true;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // The frame shows once the keys brought the focus here (or put it
            // back after a rebuild), not when a window is merely activated:
            // the first row of a window just opened is not marked.
            const Qt::FocusReason powod = static_cast<QFocusEvent*>(event)->reason();
            if (powod != Qt::ActiveWindowFocusReason && powod != Qt::PopupFocusReason)
                ramka_ = event->type() == QEvent::FocusIn && powod != Qt::MouseFocusReason;
            etykieta_->update();
            // Not passed on: a focused QLabel lays its text out anew as a
            // document, a pixel higher, which cuts the accents of a label
            // sized to its text.
            return true;
        }
        case QEvent::Paint:
            if (!etykieta_->hasFocus() || !ramka_)
                return false;
            // The label paints itself, then the frame that shows the keyboard is here.
            static_cast<QObject*>(etykieta_)->event(event);
            {
                QPainter p(etykieta_);
                QStyleOptionFocusRect o;
                o.initFrom(etykieta_);
                o.backgroundColor = etykieta_->palette().color(etykieta_->backgroundRole());
                etykieta_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, etykieta_);
            }
            return true;
        case QEvent::Enter:
        case QEvent::Leave:
            if (najazd_)
                najazd_(event->type() == QEvent::Enter);
            return false;
        default:
            return false;
        }
    }

private:
    QLabel* etykieta_;
    bool ramka_ = false;
    std::function<void()> klik_;
    std::function<void(bool)> najazd_;
};

TEtykietaKlikalna* Klikanie(QObject* o)
{
    for (QObject* d : o->children())
        if (auto* k = dynamic_cast<TEtykietaKlikalna*>(d))
            return k;
    return nullptr;
}

// A link: named by its text, with the press action of a click.
class TInterfejsLacza : public QAccessibleWidget {
public:
    explicit TInterfejsLacza(QLabel* etykieta) : QAccessibleWidget(etykieta, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        QStringList a = QAccessibleWidget::actionNames();
        if (widget()->isEnabled() && Klikanie(widget()))
            a.prepend(pressAction());
        return a;
    }
    void doAction(const QString& akcja) override
    {
        if (akcja != pressAction()) {
            QAccessibleWidget::doAction(akcja);
            return;
        }
        // After the reader's call has its answer: the link may open a window
        // that waits for the user.
        if (widget()->isEnabled())
            QMetaObject::invokeMethod(
                widget(),
                [l = widget()] {
                    if (TEtykietaKlikalna* k = Klikanie(l))
                        k->Kliknij();
                },
                Qt::QueuedConnection);
    }
};

}  // namespace

void OdswiezInterfejs(QObject* o)
{
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

void UstawKlikanie(QLabel* etykieta, std::function<void()> klik, std::function<void(bool)> najazd)
{
    etykieta->setCursor(Qt::PointingHandCursor);
    // Reached by Tab only: a click runs the link and leaves the focus where it was.
    etykieta->setFocusPolicy(Qt::TabFocus);
    new TEtykietaKlikalna(etykieta, std::move(klik), std::move(najazd));
    OdswiezInterfejs(etykieta);
}

void ZdejmijKlikanie(QLabel* etykieta)
{
    // A click or an action already on its way finds no link.
    const QObjectList dzieci = etykieta->children();
    for (QObject* o : dzieci)
        if (auto* k = dynamic_cast<TEtykietaKlikalna*>(o)) {
            etykieta->removeEventFilter(k);
            k->setParent(nullptr);
            k->deleteLater();
        }
    etykieta->setFocusPolicy(Qt::NoFocus);
}

QAccessibleInterface* InterfejsEtykietyKlikalnej(QObject* o)
{
    auto* l = qobject_cast<QLabel*>(o);
    // A label the keyboard does not reach is part of another link (a today
    // row's time); it reads as the plain text it is.
    return l && Klikanie(l) && l->focusPolicy() != Qt::NoFocus ? new TInterfejsLacza(l) : nullptr;
}
