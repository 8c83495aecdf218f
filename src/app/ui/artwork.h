#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace vantle {

// The program's own artwork, drawn in code so it scales and needs no image files.
namespace artwork {

inline constexpr int kTrayImageCount = 4;

// Tray image i (0 is the resting image, 1 to 3 the new-mail animation steps).
QIcon TrayImage(int index);
// The application icon (the resting tray image at larger sizes).
QIcon AppIcon();
QIcon MinimizeIcon();
QIcon OptionsIcon();
QIcon ExitIcon();

// Header strip, body and footer of the borderless main window.
void PaintMainWindow(QPainter& painter, const QRect& rect, int headerHeight, int footerTop);

}  // namespace artwork

// The 468 x 60 panel at the bottom of the main window: static artwork, no network.
class BannerPanel : public QWidget {
public:
    explicit BannerPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantle
