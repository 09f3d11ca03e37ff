// SPDX-License-Identifier: GPL-3.0-or-later
// How the windows look on a real X desktop (Xvfb, openbox) that the test starts itself: every letter
// whole, every text readable under light and dark palettes, the controls as users expect them.
// Run again at scale factor 2, under GTK's dark theme and under KDE's KWin (see gui_tests.cmake).
#include "Obrazki.h"
#include "edytor_pomoc.h"
#include "serwery_pomoc.h"
#include "xdotool_pomoc.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

// A click of the mouse at `p` in `w`, as the user makes it.
bool Kliknij(QWidget* w, QPoint p)
{
    const QPoint g = w->mapToGlobal(p);
    return Xdotool({"mousemove", QString::number(g.x()), QString::number(g.y()), "click", "1"});
}

// The widget as it is on screen; without the widgets inside it when `dzieci` is false.
QImage Obraz(QWidget* w, bool dzieci = true)
{
    if (dzieci)
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = w->devicePixelRatioF();
    QImage obraz(w->size() * dpr, QImage::Format_RGB32);
    obraz.setDevicePixelRatio(dpr);
    w->render(&obraz, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return obraz;
}

// The colour most pixels of `r` have: the background.
QRgb Tlo(const QImage& obraz, const QRect& r)
{
    QHash<QRgb, int> ile;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++ile[obraz.pixel(x, y)];
    QRgb tlo = 0;
    int najwiecej = -1;
    for (auto it = ile.cbegin(); it != ile.cend(); ++it)
        if (it.value() > najwiecej) {
            najwiecej = it.value();
            tlo = it.key();
        }
    return tlo;
}

bool Tusz(QRgb p, QRgb tlo)
{
    return std::max({std::abs(qRed(p) - qRed(tlo)), std::abs(qGreen(p) - qGreen(tlo)),
                     std::abs(qBlue(p) - qBlue(tlo))}) > 16;
}

// The first and the last row of `r` with ink on `tlo`; both -1 without ink.
// A row inked almost across is a frame's line, not text.
std::pair<int, int> WierszeTuszu(const QImage& obraz, const QRect& r, QRgb tlo)
{
    int od = -1, doo = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int ile = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            ile += Tusz(obraz.pixel(x, y), tlo);
        if (ile > 0 && ile < r.width() * 9 / 10) {
            if (od < 0)
                od = y;
            doo = y;
        }
    }
    return {od, doo};
}

// The first row with ink in `r`, and the leftmost column with ink in it
// from there on; -1 and r's right edge + 1 without ink.
std::pair<int, int> PierwszyTusz(const QImage& obraz, const QRect& r, QRgb tlo)
{
    int gora = -1, lewo = r.right() + 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Tusz(obraz.pixel(x, y), tlo)) {
                if (gora < 0)
                    gora = y;
                lewo = std::min(lewo, x);
            }
    return {gora, lewo};
}

QRect NaObraz(const QRect& r, qreal dpr)
{
    return QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect();
}

// Whether the label shows its text whole: a copy of it with room above and
// below its text shows the same rows of ink. Empty when whole, else what was cut.
QString Przyciete(QLabel* l)
{
    constexpr int Zapas = 10;
    QLabel kopia;
    kopia.setFont(l->font());
    kopia.setPalette(l->palette());
    kopia.setBackgroundRole(l->backgroundRole());
    kopia.setForegroundRole(l->foregroundRole());
    kopia.setTextFormat(l->textFormat());
    kopia.setAlignment(l->alignment());
    kopia.setWordWrap(l->wordWrap());
    kopia.setIndent(l->indent());
    kopia.setText(l->text());
    kopia.setContentsMargins(0, Zapas, 0, Zapas);
    kopia.resize(l->contentsRect().width(), l->contentsRect().height() + 2 * Zapas);

    // Its ink anywhere inside its frame; the copy's anywhere in it.
    const QImage a = Obraz(l, false), b = Obraz(&kopia, false);
    const int ramka = l->frameWidth();
    const QRect ra = NaObraz(l->rect().adjusted(ramka, ramka, -ramka, -ramka), a.devicePixelRatio());
    const QRect rb = NaObraz(kopia.rect(), b.devicePixelRatio());
    const auto [od, doo] = WierszeTuszu(a, ra, Tlo(a, ra));
    const auto [odK, doK] = WierszeTuszu(b, rb, Tlo(b, rb));
    if (doo - od == doK - odK)
        return QString();
    return QStringLiteral("%1 \"%2\": %3 rows of ink instead of %4")
        .arg(l->objectName(), l->text())
        .arg(doo - od + 1)
        .arg(doK - odK + 1);
}

// Every label on screen in `okno` that cuts its text.
QStringList PrzycieteWOknie(QWidget* okno)
{
    QStringList zle;
    for (QLabel* l : okno->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty() && l->pixmap().isNull())
            if (const QString s = Przyciete(l); !s.isEmpty())
                zle << s;
    return zle;
}

// The contrast ratio of two colours (WCAG 2), 1 to 21.
double Kontrast(QColor a, QColor b)
{
    auto jasnosc = [](QColor c) {
        auto l = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * l(c.redF()) + 0.7152 * l(c.greenF()) + 0.0722 * l(c.blueF());
    };
    const double x = jasnosc(a) + 0.05, y = jasnosc(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// The contrast of the text in `r` of a picture: its most distant pixel
// against the background. 0 when no ink is there.
double KontrastTekstu(const QImage& obraz, const QRect& r)
{
    const QRgb tlo = Tlo(obraz, r);
    double najwiekszy = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Tusz(obraz.pixel(x, y), tlo))
                najwiekszy = std::max(najwiekszy, Kontrast(QColor(obraz.pixel(x, y)), QColor(tlo)));
    return najwiekszy;
}

// Where a control draws its text, as the style lays it out.
QRect ObszarTekstu(QWidget* w)
{
    QStyle* s = w->style();
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton o;
        o.initFrom(c);
        return s->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
    }
    if (auto* r = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(r);
        return s->subElementRect(QStyle::SE_RadioButtonContents, &o, r);
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.subControls = QStyle::SC_GroupBoxLabel;
        o.textAlignment = g->alignment();
        return s->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
    }
    return w->rect();
}

// Every text on screen in `okno` below `najmniej`: labels, buttons, check
// boxes, group titles and tabs (the pictures of buttons left out).
QStringList Nieczytelne(QWidget* okno, double najmniej = 3.0)
{
    QStringList zle;
    auto sprawdz = [&](QWidget* w, const QString& tekst, QRect r) {
        const QImage obraz = Obraz(w);
        const double k = KontrastTekstu(obraz, NaObraz(r, obraz.devicePixelRatio()));
        if (k < najmniej)
            zle << QStringLiteral("%1 \"%2\": %3")
                       .arg(w->objectName(), QString(tekst).replace(u'\n', u' '))
                       .arg(k, 0, 'f', 2);
    };
    for (QWidget* w : okno->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && l->pixmap().isNull()) {
            sprawdz(l, l->text(), l->contentsRect());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            const QIcon ikona = b->icon();
            b->setIcon(QIcon());
            sprawdz(b, b->text(), ObszarTekstu(b));
            b->setIcon(ikona);
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
            sprawdz(g, g->title(), ObszarTekstu(g));
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                sprawdz(t, t->tabText(i), t->tabRect(i).adjusted(3, 3, -3, -3));
        }
    }
    return zle;
}

bool Pokaz(QWidget* okno)
{
    okno->show();
    okno->raise();
    return QTest::qWaitForWindowExposed(okno, 20000);
}

// A dark palette as KDE's Breeze Dark gives it.
QPalette CiemnaPaleta()
{
    QPalette p;
    const QColor okno(32, 35, 38), tekst(252, 252, 252), baza(20, 22, 24), przycisk(41, 44, 48);
    p.setColor(QPalette::Window, okno);
    p.setColor(QPalette::WindowText, tekst);
    p.setColor(QPalette::Base, baza);
    p.setColor(QPalette::AlternateBase, okno);
    p.setColor(QPalette::Text, tekst);
    p.setColor(QPalette::Button, przycisk);
    p.setColor(QPalette::ButtonText, tekst);
    p.setColor(QPalette::Light, QColor(64, 69, 74));
    p.setColor(QPalette::Midlight, QColor(52, 56, 61));
    p.setColor(QPalette::Mid, QColor(32, 35, 38));
    p.setColor(QPalette::Dark, QColor(16, 18, 19));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, tekst);
    p.setColor(QPalette::Link, QColor(29, 153, 243));
    p.setColor(QPalette::ToolTipBase, okno);
    p.setColor(QPalette::ToolTipText, tekst);
    p.setColor(QPalette::PlaceholderText, QColor(161, 169, 177));
    for (auto rola : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, rola, QColor(101, 104, 107));
    return p;
}

// The task store of a Polish user's Wednesday, 2 December 2026, at 10:00:
// the long date "Środa, 02 grudnia 2026" has an accented capital and a
// descender.
const TDateTime Sroda = Data(2026, 12, 2, 10, 0);

void ZapiszDzien(Srodowisko& s)
{
    s.ZapiszPlik({Zad("ŁÓDŹ", Data(2026, 12, 2, 9, 0), "D7P0", false, "ŻÓŁW ŚPI, Ćma i Źrebię"),
                  Zad("Żaneta Ślub Ćwiczenia", Data(2026, 12, 2, 18, 30)),
                  Zad("Żółw Ślimak Ćma", Data(2026, 12, 24, 8, 0)), Zad("Ósma Ńa", Data(2026, 11, 1, 8, 0))},
                 {"Źdźbło ŚĆŻŹŃÓŁ ąęjgpy"});
}

}  // namespace

class TestWyglad : public QObject {
    Q_OBJECT

    QPalette paletaMotywu;

private slots:
    void initTestCase() { paletaMotywu = QGuiApplication::palette(); }
    void cleanup()
    {
        QApplication::setPalette(paletaMotywu);
        PlikiTahomy = {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")};
        PrzygotujAplikacje(*qApp);
    }

    void litery_data();
    void litery();
    void kontrast_data();
    void kontrast();
    void wygladPodczasEdycji();
    void obrazkiPrzyciskow();
    void siatkaBezPrzesuwania_data();
    void siatkaBezPrzesuwania();
    void pisanieDatyICzasu_data();
    void pisanieDatyICzasu();
    void dlugieSlowa();
    void strzalkiZFokusem();
    void tytulyOkien();
};

void TestWyglad::litery_data()
{
    QTest::addColumn<bool>("wine");
    QTest::newRow("Tahoma z fonts-wine") << true;
    QTest::newRow("czcionka systemu") << false;
}

// Every label of every window, and the question box, shows its Polish
// capitals with their accents and its descenders whole.
void TestWyglad::litery()
{
    QFETCH(bool, wine);
    if (!wine)
        PlikiTahomy.clear();
    UstawCzcionke(*qApp);
    QCOMPARE(QFontInfo(qApp->font()).family() == QStringLiteral("Tahoma"), wine);
    Srodowisko s(Sroda);
    ZapiszDzien(s);
    s.UtworzOkna();
    QStringList zle;

    QVERIFY(Pokaz(MainForm));
    zle << PrzycieteWOknie(MainForm);
    MainForm->MFSpeed2Click();
    for (int t = 0; t < 3; ++t) {
        W<QTabWidget>("MFPageControl")->setCurrentIndex(t);
        QCoreApplication::processEvents();
        zle << PrzycieteWOknie(MainForm);
    }

    // The question names the task whole.
    W<QTabWidget>("MFPageControl")->setCurrentIndex(0);
    auto* siatka = W<QTableView>("MFTWszystkie");
    siatka->setCurrentIndex(siatka->model()->index(1, 0));
    Dialogi::Automat = nullptr;
    QString pytanie;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), 20000);
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(QTest::qWaitForWindowExposed(m, 20000));
        pytanie = m->text();
        zle << PrzycieteWOknie(m);
        m->button(QMessageBox::No)->click();
    });
    MainForm->SpeedButton4Click();
    QVERIFY2(pytanie.contains(QStringLiteral("Żółw Ślimak Ćma")), qPrintable(pytanie));
    QCOMPARE(Zadania.size(), size_t(4));

    MainForm->SpeedButton3Click();
    QVERIFY(QTest::qWaitForWindowExposed(InputForm, 20000));
    UstawWybor(3);
    zle << PrzycieteWOknie(InputForm);
    Odrzuc();

    MainForm->MainTimerTimer();
    QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
    QCOMPARE(W<QLabel>("PFTemat", PrzypomnienieForm)->text(), QStringLiteral("ŁÓDŹ"));
    zle << PrzycieteWOknie(PrzypomnienieForm);

    MainForm->SpeedButton6Click();
    QVERIFY(QTest::qWaitForWindowExposed(OptionsForm, 20000));
    zle << PrzycieteWOknie(OptionsForm);
    zle.removeDuplicates();
    QVERIFY2(zle.isEmpty(), qPrintable(zle.join(QLatin1Char('\n'))));
}

void TestWyglad::kontrast_data()
{
    QTest::addColumn<bool>("ciemna");
    QTest::newRow("paleta motywu") << false;
    QTest::newRow("ciemna paleta") << true;
}

// Every text of every window reads at least 3:1 against what is behind it.
void TestWyglad::kontrast()
{
    QFETCH(bool, ciemna);
    if (ciemna)
        QApplication::setPalette(CiemnaPaleta());
    Srodowisko s(Sroda);
    ZapiszDzien(s);
    s.UtworzOkna();
    QStringList zle;

    QVERIFY(Pokaz(MainForm));
    zle << Nieczytelne(MainForm);
    MainForm->MFSpeed2Click();
    for (int t = 0; t < 3; ++t) {
        W<QTabWidget>("MFPageControl")->setCurrentIndex(t);
        QCoreApplication::processEvents();
        zle << Nieczytelne(MainForm);
    }
    MainForm->SpeedButton3Click();
    QVERIFY(QTest::qWaitForWindowExposed(InputForm, 20000));
    UstawWybor(3);
    zle << Nieczytelne(InputForm);
    Odrzuc();
    MainForm->MainTimerTimer();
    QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
    zle << Nieczytelne(PrzypomnienieForm);
    MainForm->SpeedButton6Click();
    QVERIFY(QTest::qWaitForWindowExposed(OptionsForm, 20000));
    zle << Nieczytelne(OptionsForm);
    QVERIFY(Pokaz(BugForm));
    zle << Nieczytelne(BugForm);
    zle.removeDuplicates();
    QVERIFY2(zle.isEmpty(), qPrintable(zle.join(QLatin1Char('\n'))));
}

// While the editor is open the main window takes no input, but looks as it
// did: the page tabs (the pressed one too), the view and large buttons with
// their pictures.
void TestWyglad::wygladPodczasEdycji()
{
    Srodowisko s(Sroda);
    ZapiszDzien(s);
    s.UtworzOkna();
    QVERIFY(Pokaz(MainForm));
    MainForm->MFSpeed2Click();
    W<QTabWidget>("MFPageControl")->setCurrentIndex(1);
    QList<QWidget*> kontrolki = {W<QTabWidget>("MFPageControl")->tabBar()};
    for (const char* n : {"MFSpeed1", "MFSpeed2", "SpeedButton3", "SpeedButton4", "SpeedButton5", "SpeedButton6"})
        kontrolki << W(QString::fromLatin1(n));
    QList<QImage> przed;
    for (QWidget* w : kontrolki)
        przed << Obraz(w);

    MainForm->SpeedButton3Click();
    QVERIFY(QTest::qWaitForWindowExposed(InputForm, 20000));
    QVERIFY(!MainForm->isEnabled());
    for (int i = 0; i < kontrolki.size(); ++i) {
        if (Obraz(kontrolki[i]) != przed[i]) {
            Obraz(kontrolki[i]).save("/tmp/h25x/po.png");
            przed[i].save("/tmp/h25x/przed.png");
        }
        QVERIFY2(Obraz(kontrolki[i]) == przed[i], qPrintable(kontrolki[i]->objectName()));
    }
    Odrzuc();
}

// The large buttons' pictures: 32 x 32, centred, 1 pixel below the button's
// top edge ("Opcje": 6), the caption under them.
void TestWyglad::obrazkiPrzyciskow()
{
    Srodowisko s(Sroda);
    s.UtworzOkna();
    QVERIFY(Pokaz(MainForm));
    const struct {
        const char* przycisk;
        const char* obrazek;
        int margines;
    } Duze[] = {{"SpeedButton3", "dodaj", 1},
                {"SpeedButton4", "usun", 1},
                {"SpeedButton5", "edytuj", 1},
                {"SpeedButton6", "opcje", 6}};
    for (const auto& d : Duze) {
        auto* b = W<QToolButton>(QString::fromLatin1(d.przycisk));
        const QImage obraz = Obraz(b);
        const qreal dpr = obraz.devicePixelRatio();
        // Where our picture has ink in its own 32 x 32 box, on the strip's grey.
        const QRgb tlo = obraz.pixel(0, obraz.height() / 2);
        QImage wlasny(QSize(32, 32) * dpr, QImage::Format_RGB32);
        wlasny.setDevicePixelRatio(dpr);
        wlasny.fill(tlo);
        {
            QPainter p(&wlasny);
            Obrazek(d.obrazek).paint(&p, QRect(0, 0, 32, 32));
        }
        const auto [gora, lewo] = PierwszyTusz(wlasny, wlasny.rect(), tlo);
        // The first ink from the top is the picture's; the caption is below it.
        const auto [goraB, lewoB] = PierwszyTusz(obraz, QRect(0, 0, obraz.width(), qRound(obraz.height() / 2.0)), tlo);
        const int x0 = qRound((b->width() - 32 + 1) / 2 * dpr);
        QCOMPARE(goraB, qRound(d.margines * dpr) + gora);
        QVERIFY2(std::abs(lewoB - (x0 + lewo)) <= 1,
                 qPrintable(QStringLiteral("%1: %2 / %3").arg(d.przycisk).arg(lewoB).arg(x0 + lewo)));
    }
}

void TestWyglad::siatkaBezPrzesuwania_data()
{
    QTest::addColumn<QString>("siatka");
    QTest::addColumn<int>("zadan");
    QTest::newRow("przyszłe, z paskiem przewijania") << "MFTWszystkie" << 40;
    QTest::newRow("przyszłe, bez paska") << "MFTWszystkie" << 2;
    QTest::newRow("archiwum") << "MFTArchiwum" << 2;
}

// A click on a subject cut at the grid's right edge selects its row and
// scrolls nothing sideways: the dates stay whole where they were.
void TestWyglad::siatkaBezPrzesuwania()
{
    QFETCH(QString, siatka);
    QFETCH(int, zadan);
    Srodowisko s(Sroda);
    const bool archiwum = siatka == QLatin1String("MFTArchiwum");
    std::vector<Zadanie> z;
    for (int i = 0; i < zadan; ++i)
        z.push_back(Zad("Zadanie " + std::to_string(i), Data(2026, 12, archiwum ? 1 : 18, 8, 0) + i));
    s.ZapiszPlik(z);
    s.UtworzOkna();
    QVERIFY(Pokaz(MainForm));
    MainForm->MFSpeed2Click();
    W<QTabWidget>("MFPageControl")->setCurrentIndex(archiwum ? 2 : 0);
    auto* g = W<QTableView>(siatka);
    QTRY_VERIFY(g->isVisible());
    QCOMPARE(g->verticalScrollBar()->isVisible(), zadan > 20);
    g->setFocus();
    QTRY_VERIFY(g->hasFocus());

    // Column 0 of the first rows, as the user sees it.
    const QRect daty(g->columnViewportPosition(0), 0, g->columnWidth(0), 3 * g->rowHeight(0));
    const QImage przed = Obraz(g->viewport()).copy(NaObraz(daty, g->devicePixelRatioF()));
    for (int r = 0; r < 3 && r < zadan; ++r) {
        const QString data = g->model()->index(r, 0).data().toString();
        const int szerokosc = g->fontMetrics().horizontalAdvance(data) +
                              2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
        QVERIFY2(szerokosc <= g->columnWidth(0), qPrintable(data));
    }

    const int x = g->viewport()->width() - 4;
    QVERIFY(g->columnAt(x) == 1 && g->columnViewportPosition(1) + g->columnWidth(1) > g->viewport()->width());
    // First a click elsewhere, so the grid's is no double click with the
    // previous row's.
    QVERIFY(Kliknij(MainForm, QPoint(400, 15)));
    QVERIFY(Kliknij(g->viewport(), QPoint(x, g->rowViewportPosition(1) + 5)));
    QTRY_COMPARE(g->currentIndex().row(), 1);
    // What the view does a moment after a click (once it is no double click).
    g->scrollTo(g->currentIndex());
    QCOMPARE(g->horizontalScrollBar()->value(), 0);
    QCOMPARE(g->columnViewportPosition(0), 0);
    g->selectionModel()->setCurrentIndex(g->model()->index(0, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(Obraz(g->viewport()).copy(NaObraz(daty, g->devicePixelRatioF())), przed);
}

void TestWyglad::pisanieDatyICzasu_data()
{
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("wpisane");
    QTest::addColumn<bool>("drugieKlikniecie");
    QTest::addColumn<QString>("wynik");
    // The date typed as the field shows it: day, month and year in its order.
    QTest::newRow("godzina 14:30") << "IFGodzina"
                                   << "14:30" << false << "14:30:00";
    QTest::newRow("godzina 1430") << "IFGodzina"
                                  << "1430" << false << "14:30:00";
    QTest::newRow("godzina 9:05") << "IFGodzina"
                                  << "9:05" << false << "09:05:00";
    QTest::newRow("data z kropkami") << "IFData"
                                     << "<24.12.2026>" << false << "24.12.2026";
    QTest::newRow("data cyframi") << "IFData"
                                  << "<24122026>" << false << "24.12.2026";
    QTest::newRow("minuty drugim kliknięciem") << "IFGodzina"
                                               << "45" << true << "10:45:00";
}

// After a plain click into the editor's date or time field the typed digits
// set it, with or without the separators; a second click picks the part
// under the mouse.
void TestWyglad::pisanieDatyICzasu()
{
    QFETCH(QString, pole);
    QFETCH(QString, wpisane);
    QFETCH(bool, drugieKlikniecie);
    QFETCH(QString, wynik);
    Srodowisko s(Sroda);
    s.UtworzOkna();
    QVERIFY(Pokaz(MainForm));
    MainForm->SpeedButton3Click();
    QVERIFY(QTest::qWaitForWindowExposed(InputForm, 20000));
    auto* p = E<QDateTimeEdit>(pole);
    QTRY_VERIFY_WITH_TIMEOUT(InputForm->isActiveWindow() && E<QLineEdit>("IFTemat")->hasFocus(), 20000);
    if (wpisane.startsWith(u'<')) {
        // As the field shows the date: 24 December 2026 in its own order and separators.
        QString f = p->displayFormat();
        f.replace(QStringLiteral("yyyy"), QStringLiteral("2026"))
            .replace(QStringLiteral("MM"), QStringLiteral("12"))
            .replace(QStringLiteral("dd"), QStringLiteral("24"))
            .replace(u'M', QStringLiteral("12"))
            .replace(u'd', QStringLiteral("24"));
        if (!wpisane.contains(u'.'))
            f.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        wpisane = f;
    }
    // Between the first digits of the field; the minutes for the second click.
    const QRect r = p->rect();
    QVERIFY(Kliknij(p, QPoint(r.left() + 6, r.center().y())));
    QTRY_VERIFY_WITH_TIMEOUT(p->hasFocus(), 20000);
    if (drugieKlikniecie) {
        const QPoint minuty(r.left() + 3 + p->fontMetrics().horizontalAdvance(QStringLiteral("10:4")), r.center().y());
        // A label in between, so the two clicks make no double click.
        QVERIFY(Kliknij(E("Label2"), QPoint(3, 3)));
        QVERIFY(Kliknij(p, minuty));
    }
    QVERIFY(Xdotool({"type", "--delay", "60", wpisane}));
    const QString oczekiwany =
        pole == QLatin1String("IFGodzina")
            ? QTime::fromString(wynik, QStringLiteral("HH:mm:ss")).toString(p->displayFormat())
            : QDate::fromString(wynik, QStringLiteral("dd.MM.yyyy")).toString(p->displayFormat());
    QTRY_COMPARE_WITH_TIMEOUT(p->text(), oczekiwany, 20000);
    Odrzuc();
}

// A reminder with words longer than its lines: everything stays inside the
// frame, the subject ends in "…", the body breaks the word and goes on, and
// the window keeps its size.
void TestWyglad::dlugieSlowa()
{
    Srodowisko s(Sroda);
    const std::string slowo(120, 'W');
    s.ZapiszPlik({Zad("Bardzo" + slowo, Sroda, "D7P0", false, "Krótko " + slowo + " i dalej")});
    s.UtworzOkna();
    MainForm->MainTimerTimer();
    QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
    QCOMPARE(PrzypomnienieForm->size(), QSize(356, 296));
    const QImage okno = Obraz(PrzypomnienieForm);
    const qreal dpr = okno.devicePixelRatio();
    auto* ramka = W<QWidget>("Bevel1", PrzypomnienieForm);
    for (const char* n : {"PFTemat", "PFCzas", "PFOkresowosc", "PFTresc"}) {
        auto* l = W<QLabel>(QString::fromLatin1(n), PrzypomnienieForm);
        QVERIFY2(l->geometry().right() < ramka->geometry().right(), n);
        // Nothing of it to the right of its box, up to the window's edge.
        const QRect pas =
            NaObraz(QRect(l->geometry().right() + 1, l->y(), 356 - l->geometry().right() - 1, l->height()), dpr);
        const QRgb tlo = Tlo(okno, pas);
        for (int y = pas.top(); y <= pas.bottom(); ++y)
            for (int x = pas.left(); x <= pas.right(); ++x)
                if (okno.pixel(x, y) != tlo && QColor(okno.pixel(x, y)).lightness() < 100)
                    QFAIL(qPrintable(QStringLiteral("%1: ink at %2, %3").arg(n).arg(x / dpr).arg(y / dpr)));
    }
    QCOMPARE(W<QLabel>("PFTemat", PrzypomnienieForm)->text(), QString::fromStdString("Bardzo" + slowo));
    // The body's word goes on on the next lines: three lines of text.
    auto* tresc = W<QLabel>("PFTresc", PrzypomnienieForm);
    const QImage t = Obraz(tresc, false);
    const QRgb tloT = Tlo(t, t.rect());
    int linii = 0;
    bool wLinii = false;
    for (int y = 0; y < t.height(); ++y) {
        bool tusz = false;
        for (int x = 0; x < t.width() && !tusz; ++x)
            tusz = Tusz(t.pixel(x, y), tloT);
        linii += tusz && !wLinii;
        wLinii = tusz;
    }
    QVERIFY2(linii >= 3, qPrintable(QString::number(linii)));
}

// Tab from the count box goes to its up-down arrows, which show that they
// have the keys; Up steps the count there.
void TestWyglad::strzalkiZFokusem()
{
    Srodowisko s(Sroda);
    s.UtworzOkna();
    QVERIFY(Pokaz(MainForm));
    MainForm->SpeedButton3Click();
    QVERIFY(QTest::qWaitForWindowExposed(InputForm, 20000));
    UstawWybor(2, 0, QStringLiteral("3"));
    QTRY_VERIFY_WITH_TIMEOUT(InputForm->isActiveWindow(), 20000);
    auto* licznik = E<QLineEdit>("IFSpin");
    licznik->setFocus();
    QTRY_VERIFY(licznik->hasFocus());
    QWidget* strzalki = E("UpDown1");
    const QImage bez = Obraz(strzalki);
    QVERIFY(Xdotool({"key", "Tab"}));
    QTRY_COMPARE_WITH_TIMEOUT(InputForm->focusWidget(), strzalki, 20000);
    QVERIFY(Obraz(strzalki) != bez);
    QVERIFY(Xdotool({"key", "Up"}));
    QTRY_COMPARE_WITH_TIMEOUT(licznik->text(), QStringLiteral("4"), 20000);
    QVERIFY(Xdotool({"key", "Tab"}));
    QTRY_COMPARE_WITH_TIMEOUT(InputForm->focusWidget(), E("IFSpinCombo"), 20000);
    QCOMPARE(Obraz(strzalki), bez);
    Odrzuc();
}

// The main window, the editor and a reminder on screen together: the window
// manager shows each as "Kalmiro 2.0" (KWin numbers equal titles: "<2>"),
// and the windows keep that title.
void TestWyglad::tytulyOkien()
{
    Srodowisko s(Sroda);
    s.ZapiszPlik({Zad("Teraz", Sroda)});
    s.UtworzOkna();
    QVERIFY(Pokaz(MainForm));
    MainForm->SpeedButton3Click();
    QVERIFY(QTest::qWaitForWindowExposed(InputForm, 20000));
    MainForm->MainTimerTimer();
    QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
    for (QWidget* okno : {static_cast<QWidget*>(MainForm), static_cast<QWidget*>(InputForm),
                          static_cast<QWidget*>(PrzypomnienieForm)}) {
        QCOMPARE(okno->windowTitle(), QStringLiteral("Kalmiro 2.0"));
        // What the window manager shows: its own name for the window where
        // it sets one, else the window's; blanks at the end show as nothing.
        auto wlasnosc = [okno](const char* nazwa) {
            const QString x =
                QString::fromStdString(Wyjscie("xprop -id " + std::to_string(okno->winId()) + " -notype " + nazwa));
            const qsizetype od = x.indexOf(u'"'), doo = x.lastIndexOf(u'"');
            return od >= 0 && doo > od ? x.mid(od + 1, doo - od - 1) : QString();
        };
        auto bezNiewidocznych = [](QString t) {
            t.removeIf([](QChar c) { return c == QChar(0x2800) || c.category() == QChar::Other_Format; });
            return t.trimmed();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!wlasnosc("_NET_WM_NAME").isEmpty(), 20000);
        QCOMPARE(bezNiewidocznych(wlasnosc("_NET_WM_NAME")), QStringLiteral("Kalmiro 2.0"));
        if (const QString widoczny = wlasnosc("_NET_WM_VISIBLE_NAME"); !widoczny.isEmpty())
            QCOMPARE(bezNiewidocznych(widoczny), QStringLiteral("Kalmiro 2.0"));
    }
    Odrzuc();
}

int main(int argc, char* argv[])
{
    Serwery serwery;
    if (!serwery.EkranX())
        return 1;
    // KDE's window manager where the test asks for it (KALMIRO_TEST_KWIN),
    // with a session bus of its own; openbox otherwise.
    const bool kwin = qEnvironmentVariableIsSet("KALMIRO_TEST_KWIN");
    QTemporaryDir folder;
    if (kwin) {
        const std::string szyna = folder.path().toStdString() + "/szyna";
        serwery.Uruchom({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + szyna});
        if (!CzekajNa([&] { return access(szyna.c_str(), F_OK) == 0; }, 60000)) {
            std::fprintf(stderr, "dbus-daemon did not start\n");
            return 1;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + szyna).c_str(), 1);
        setenv("KWIN_COMPOSE", "N", 1);
        serwery.Uruchom({"kwin_x11", "--replace"});
        if (!CzekajNa(
                [] { return Wyjscie("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos; },
                60000)) {
            std::fprintf(stderr, "kwin_x11 did not start\n");
            return 1;
        }
    } else if (!serwery.Openbox()) {
        return 1;
    }
    QApplication aplikacja(argc, argv);
    TestWyglad test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_wyglad.moc"
