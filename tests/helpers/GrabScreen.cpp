// Helper of scripts/make-screenshots.sh: dv_grab_screen <out.png> [x y width height]
// Saves what the X server of $DISPLAY shows (the root window: every window with its frame), or
// a rectangle of it, as a PNG. It waits until two grabs half a second apart agree, so that a
// window still painting is not caught half drawn; after ten seconds it takes the last grab.
// Exit 0 when the picture was written, 1 when not, 2 on a wrong command line.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

QImage Grab(const QRect& area)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    return area.isNull() ? image : image.copy(area.intersected(image.rect()));
}

// A screen of a few hundred colours keeps every pixel exact in an indexed picture, which is a
// fraction of the size; one with more colours stays true colour.
QImage Smallest(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(line[x]);
            if (colours.size() > 256) return image.convertToFormat(QImage::Format_RGB888);
        }
    }
    QList<QRgb> table(colours.begin(), colours.end());
    return image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: dv_grab_screen <out.png> [x y width height]\n");
        return 2;
    }
    // The X server's own screen, whatever platform the environment asks for.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QGuiApplication app(argc, argv);
    QRect area;
    if (argc == 6) {
        area = QRect(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        if (area.width() <= 0 || area.height() <= 0) {
            std::fprintf(stderr, "dv_grab_screen: the rectangle %s %s %s %s is empty\n", argv[2], argv[3], argv[4],
                         argv[5]);
            return 2;
        }
    }
    QImage last = Grab(area);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        QThread::msleep(500);
        const QImage now = Grab(area);
        const bool same = now == last;
        last = now;
        if (same) break;
    }
    if (last.isNull()) {
        std::fprintf(stderr, "dv_grab_screen: no screen to grab on DISPLAY=%s\n", std::getenv("DISPLAY"));
        return 1;
    }
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "png");
    writer.setQuality(0); // the strongest compression; PNG loses nothing either way
    if (!writer.write(Smallest(last))) {
        std::fprintf(stderr, "dv_grab_screen: cannot write %s: %s\n", argv[1],
                     writer.errorString().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
