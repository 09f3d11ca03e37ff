// SPDX-License-Identifier: GPL-3.0-or-later
// Labels that act as links, for every window.
#include "EtykietaKlikalna.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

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

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        // Returning false lets the event go on to its target; only a handled click ends here.
        if (obj != etykieta_)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            // A press that leaves the label before the release is no click.
            const auto* m = static_cast<QMouseEvent*>(event);
            // Both sides are in the label's own coordinates, so a label 50 pixels wide accepts x
            // from 0 to 49.
            if (m->button() != Qt::LeftButton || !etykieta_->rect().contains(m->position().toPoint()))
                return false;
            // The handler may rebuild the rows and call ZdejmijKlikanie on this very label; the
            // deferred deletion there keeps this object alive until the call returns.
            klik_();
            return true;
        }
        case QEvent::Enter:
        case QEvent::Leave:
            // Calling an empty std::function throws, and `najazd` is empty by default.
            if (najazd_)
                najazd_(event->type() == QEvent::Enter);
            return false;
        default:
            return false;
        }
    }

private:
    QLabel* etykieta_;
    std::function<void()> klik_;
    std::function<void(bool)> najazd_;
};

}  // namespace

void UstawKlikanie(QLabel* etykieta, std::function<void()> klik, std::function<void(bool)> najazd)
{
    etykieta->setCursor(Qt::PointingHandCursor);
    new TEtykietaKlikalna(etykieta, std::move(klik), std::move(najazd));
}

void ZdejmijKlikanie(QLabel* etykieta)
{
    for (QObject* o : etykieta->children())
        if (auto* k = dynamic_cast<TEtykietaKlikalna*>(o)) {
            // Clicks stop at once, while deleteLater leaves the list of children unchanged for the
            // loop walking it.
            etykieta->removeEventFilter(k);
            k->deleteLater();
        }
}
