// SPDX-License-Identifier: GPL-3.0-or-later
// Times what a user waits for in a layout window:
//  - a new fortune's first window, from its creation to all 24 cards painted
//    once, with the deal not animated (goal: within one 100 ms deal tick);
//  - repainting a maximised window at device pixel ratio 2 with the card
//    pictures already made (goal: within one 16 ms frame).
// Run in the folder of the program's dictionaries (the build's bin/). Usage:
//   zoravin-layout-bench [RUNS]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "data/dictionaries.h"
#include "platform/card_pictures.h"
#include "ui/card_places.h"
#include "ui/layout_window.h"

namespace {

// The frame's part in a layout window, as the program sets it up by default
// but with the deal not animated.
class BenchFrame final : public QMainWindow {
  public:
    BenchFrame() : dictionaries_(Dictionaries::ReadFrom(".")) {
        area_ = new QMdiArea(this);
        setCentralWidget(area_);
    }

    const Dictionaries& LoadedDictionaries() const { return dictionaries_; }

    // A new fortune's window, shown as the frame shows it.
    LayoutWindow* NewWindow() {
        auto* window = new LayoutWindow(
            std::make_unique<Document>(dictionaries_, Querent(), std::string("Бенчмарк"_cp)));
        window->SetColor(QColor(0, 128, 0));
        window->SetCaptionsShown(true);
        window->SetAnimated(false);
        window->ShowIn(*area_, LayoutWindow::Opening::Deal);
        return window;
    }

  private:
    Person Querent() const {
        if (!dictionaries_.persons.empty())
            return dictionaries_.persons.front();
        return Person{std::string("Гость"_cp), Card{2 * 13 + 13, true}};
    }

    Dictionaries dictionaries_;
    QMdiArea* area_;
};

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Paints the window once, as a screen update would, into an image of the
// window's size at `ratio`.
void Paint(QWidget& window, double ratio) {
    QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    window.render(&image);
}

// A new fortune's window: created, dealt in one tick and painted once.
double FirstWindow(BenchFrame& frame, std::vector<LayoutWindow*>& windows) {
    QElapsedTimer timer;
    timer.start();
    auto* window = frame.NewWindow();
    window->DealNext();
    Paint(*window->SubWindow(), 1);
    const double elapsed = Milliseconds(timer);
    windows.push_back(window);
    if (window->Revealed() != kCardPlaceCount)
        std::fprintf(stderr, "warning: the deal did not finish in one tick\n");
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 30;

    LoadCardPictures();
    BenchFrame frame;
    if (frame.LoadedDictionaries().names.DisplayName(Card{2, true}, 0).empty())
        std::fprintf(stderr, "warning: no dictionaries in the working folder\n");
    frame.resize(1280, 900);
    frame.show();
    QCoreApplication::processEvents();

    // The first window of the run makes its card pictures; later ones of the
    // same size find them made.
    std::vector<LayoutWindow*> windows;
    const double first = FirstWindow(frame, windows);
    std::vector<double> later;
    for (int i = 0; i < runs; ++i) {
        later.push_back(FirstWindow(frame, windows));
        QCoreApplication::processEvents();
    }
    for (LayoutWindow* window : windows)
        delete window->SubWindow();
    windows.clear();
    QCoreApplication::processEvents();

    // A maximised window on a 1920 x 1080 screen at ratio 2.
    frame.resize(1920, 1080);
    auto* window = frame.NewWindow();
    window->RevealAll();
    window->SubWindow()->showMaximized();
    window->SubWindow()->resize(1920, 1040);
    QCoreApplication::processEvents();
    QWidget& maximised = *window->SubWindow();
    Paint(maximised, 2);  // the pictures for this size and density are made here
    std::vector<double> repaints;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        Paint(maximised, 2);
        repaints.push_back(Milliseconds(timer));
    }

    std::printf("platform: %s, runs: %d, medians\n", qPrintable(QGuiApplication::platformName()),
                runs);
    std::printf("first window of the run, created to painted   %8.2f ms  (goal: under 100)\n",
                first);
    std::printf("a later new window, created to painted        %8.2f ms  (goal: under 100)\n",
                Median(later));
    std::printf("repaint of a %d x %d window at ratio 2      %8.2f ms  (goal: under 16)\n",
                maximised.width(), maximised.height(), Median(repaints));
    return 0;
}
