// Paints of the Qt backend: a lamp paints on the portable rasteriser, and the pixels are put
// on the screen as they are, so that both programs show the same picture.
#include <QImage>
#include <QPainter>

#include "qt/backend_qt.h"
#include "ui/raster.h"

namespace adc::toolkit {

void paintLamp(NativeWindow& lamp, QWidget& widget) {
    Raster raster(widget.width(), widget.height());
    core::guarded([&] { lamp.events->paint(raster); });
    QImage image(raster.width(), raster.height(), QImage::Format_RGB32);
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            image.setPixel(x, y, qt::toQColor(raster.pixel(x, y)).rgb());
        }
    }
    QPainter(&widget).drawImage(0, 0, image);
}

}  // namespace adc::toolkit
