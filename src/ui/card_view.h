#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

// One card place of a layout window: a light widget of one card's size that
// paints nothing of its own. Its owner paints the card through OnPaint, and
// where nothing is painted the window's background shows through. Views
// created later lie above earlier ones where they overlap.
class TCardView : public QWidget {
    Q_OBJECT

  public:
    TCardView(const QString& name, int left, int top, QWidget* parent);

    // 0 while hidden (as created), 1 once revealed by the deal.
    int Tag = 0;

    std::function<void(TCardView* sender, QPainter& painter)> OnPaint;
    // Empty for a view that cannot be clicked.
    std::function<void(TCardView* sender)> OnClick;
    // What a screen reader calls the view.
    std::function<QString(const TCardView* sender)> OnDescribe;

    // Runs OnClick as a click of the mouse would.
    void Click();
    QString AccessibleCardName() const;
    // Tells a screen reader that the view now shows another card.
    void NotifyNameChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};
