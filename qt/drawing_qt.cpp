// Paints of the Qt backend: a lamp paints on the portable rasteriser, and the pixels are put
// on the screen as they are, so that both programs show the same picture.
#include <QImage>
#include <QPainter>

#include "qt/backend_qt.h"
#include "ui/raster.h"

namespace adc::toolkit {

// The lamp is painted at the screen's own pixels: the widget's size times the device pixel
// ratio, rounded to the nearest pixel (halves up), and shown with that ratio, so that Qt puts
// it on the screen unscaled and the lamp stays crisp at any ratio.
void paintLamp(NativeWindow& lamp, QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    Raster raster(qRound(widget.width() * ratio), qRound(widget.height() * ratio));
    core::guarded([&] { lamp.events->paint(raster); });
    QImage image(raster.width(), raster.height(), QImage::Format_RGB32);
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            image.setPixel(x, y, qt::toQColor(raster.pixel(x, y)).rgb());
        }
    }
    image.setDevicePixelRatio(ratio);
    QPainter(&widget).drawImage(0, 0, image);
}

}  // namespace adc::toolkit
