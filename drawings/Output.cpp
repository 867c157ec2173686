/*
 * Draws catalogue entries and saves them, a bitmap by way of a memory device context as PNG and a
 * metafile by way of an SVG context. The contact sheets are built from those saved files and not
 * by drawing again, so WritePicture has to run for the entries before WriteContactSheets. Label
 * notes pass through file-level state: NoteLabels switches them on, each later WritePicture adds
 * its lines, and WriteLabelReport writes out what has gathered. That state is shared without
 * locking, so the pictures are to be written from one thread.
 */
#include "drawings/Output.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/SvgDC.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <map>

namespace pictures {

namespace {

// Reads the bytes as UTF-8 up to the first zero byte, so paths and subjects with non-ASCII letters
// keep them.
QString Q(const std::string& s)
{
    return QString::fromUtf8(s.c_str());
}

// Label heights in design units: bitmaps are small, so their labels are a few pixels high.
double FontFor(const Entry& e)
{
    // The kind is tested before the width, so a narrow metafile still gets 8.5. Among bitmaps the
    // step lies after 70: a width of 70 gives 9.0, a width of 71 gives 10.5.
    if (e.kind == Kind::Metafile) return 8.5;
    if (e.width <= 70) return 9.0;
    return 10.5;
}

bool MakeFolder(const std::string& path)
{
    return QDir().mkpath(Q(path));
}

// Set by NoteLabels and not cleared again in this file; the lines below likewise only grow, in the
// order the pictures are written.
bool g_noteLabels = false;
std::vector<std::string> g_labelLines;

void NoteLabelsOf(const Entry& e, const Sketch& sketch)
{
    if (!g_noteLabels) return;
    const std::vector<LabelInk>& labels = sketch.Labels();
    for (const LabelInk& l : labels) {
        // Ten numbers of at most 11 characters, each with its tab, need 120 characters, so the
        // buffer has room. The label has no such bound and is appended as a string instead.
        char line[160];
        std::snprintf(line, sizeof(line), "%u\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t", e.id, e.width, e.height,
                      static_cast<int>(l.ink.left), static_cast<int>(l.ink.top), static_cast<int>(l.ink.right),
                      static_cast<int>(l.ink.bottom), l.mainPixels, l.subPixels, l.touches);
        std::string label = l.label;
        // A line break inside a label becomes a backslash and an n, because the report holds one
        // label a line. The search resumes at the backslash just put in and so moves on to the
        // next real break.
        for (size_t at = label.find('\n'); at != std::string::npos; at = label.find('\n', at)) label.replace(at, 1, "\\n");
        g_labelLines.push_back(line + label);
    }
}

} // namespace

void NoteLabels() { g_noteLabels = true; }

bool WriteLabelReport(const std::string& path)
{
    // The file is replaced, but its folder is not created here. The gathered lines stay in memory,
    // so a second call writes them again together with newer ones.
    QFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    for (const std::string& line : g_labelLines) file.write((line + "\n").c_str());
    return true;
}

namespace {

// The sketch DrawBitmap draws with, noted when the entry's labels are asked for.
const Entry* g_noting = nullptr;

} // namespace

// Width and height are pixels of the finished image, while draw works in design units: 96 pixels
// at scale 2 reach it as 48. Line thickness follows the whole part of the scale but is at least 1,
// so a scale of 0.33 still gives visible lines.
QImage DrawBitmap(int width, int height, const std::function<void(Sketch&, double, double)>& draw, double font,
                  bool keepFace, double scale)
{
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The former bitmap is kept so it can be selected again below, which releases ours from the
    // context before its bits are read and both objects are destroyed.
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, kWhite);
    {
        // A picture drawn at twice its design grid keeps its lines in proportion.
        Sketch sketch(dc, scale, std::max(1, static_cast<int>(scale)), font);
        if (g_noting) sketch.RecordLabels();
        draw(sketch, width / scale, height / scale);
        // Has to happen inside this block, while the sketch that holds the labels still exists.
        if (g_noting) NoteLabelsOf(*g_noting, sketch);
    }
    dc.SelectObject(old);
    std::vector<BYTE> bits(static_cast<size_t>(width) * height * 4);
    bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Four bytes a pixel in the order blue, green, red, unused, which follows from the
            // 32-bit format above. A grey of 192 is stored as 193 unless keepFace is set; a colour
            // such as (192, 192, 200) is left alone.
            const BYTE* p = bits.data() + (static_cast<size_t>(y) * width + x) * 4;
            int r = p[2], g = p[1], b = p[0];
            // The three greys would take the face colours when a button loads the picture.
            if (!keepFace && r == g && g == b && (r == 128 || r == 192 || r == 223)) r = g = b = r + 1;
            image.setPixel(x, y, qRgb(r, g, b));
        }
    if (!keepFace) {
        // The picture controls leave the last row and column out when they stretch a picture.
        for (int x = 0; x < width; ++x) image.setPixel(x, height - 1, qRgb(255, 255, 255));
        for (int y = 0; y < height; ++y) image.setPixel(width - 1, y, qRgb(255, 255, 255));
    }
    return image;
}

bool WritePicture(const Entry& e, const std::string& data)
{
    char name[32];
    if (e.kind == Kind::Bitmap) {
        const std::string folder = data + "/pixoran/bmp";
        if (!MakeFolder(folder)) return false;
        std::snprintf(name, sizeof(name), "/%u.png", e.id);
        // Set only around this one call, so that toolbar tiles and other pictures made through
        // DrawBitmap leave no lines in the report.
        g_noting = g_noteLabels ? &e : nullptr;
        // The font is in design units and is enlarged with the drawing, hence the division: 9.0 at
        // scale 2 is passed as 4.5.
        const QImage image = DrawBitmap(e.width, e.height, e.draw, FontFor(e) / e.scale, false, e.scale);
        g_noting = nullptr;
        return image.save(Q(folder + name), "PNG");
    }
    const std::string folder = data + "/pixoran/emf";
    if (!MakeFolder(folder)) return false;
    std::snprintf(name, sizeof(name), "/%u.svg", e.id);
    {
        // The title is the subject up to its first colon. Without a colon, find gives npos and
        // substr takes the whole subject.
        dv::SvgDC svg(CString((folder + name).c_str()), e.width, e.height, CString(e.subject.substr(0, e.subject.find(':')).c_str()));
        svg.FillSolidRect(0, 0, e.width, e.height, kWhite);
        {
            Sketch sketch(svg, kMetafileScale, 2, FontFor(e));
            if (g_noteLabels) sketch.RecordLabels();
            e.draw(sketch, e.width / kMetafileScale, e.height / kMetafileScale);
            // Called in either case; it returns at once when no notes are wanted.
            NoteLabelsOf(e, sketch);
        }
        svg.Close();
    }
    // Tested after the block above, when the sketch and the SVG context are both gone and the file
    // is complete.
    return QFile::exists(Q(folder + name));
}

QImage RenderEntry(const Entry& e, const std::string& data)
{
    char name[32];
    if (e.kind == Kind::Bitmap) {
        std::snprintf(name, sizeof(name), "/pixoran/bmp/%u.png", e.id);
        // A file that can't be read gives a null image, which WriteContactSheets tests for.
        return QImage(Q(data + name));
    }
    std::snprintf(name, sizeof(name), "/pixoran/emf/%u.svg", e.id);
    QSvgRenderer renderer(Q(data + name));
    QImage image(e.width, e.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    return image;
}

bool WriteContactSheets(const std::string& data, const std::string& dir)
{
    if (!MakeFolder(dir)) return false;
    // The map puts the families in name order. Entries are held by pointer, so the list that
    // Catalogue() gives must live until the sheets are done.
    std::map<std::string, std::vector<const Entry*>> families;
    for (const Entry& e : Catalogue())
        families[(e.kind == Kind::Bitmap ? "bmp-" : "emf-") + e.family].push_back(&e);
    bool ok = true;
    const int cellW = 330, cellH = 230, cols = 4, rows = 5, pictureH = 160;
    for (auto& [family, entries] : families) {
        // Rounds up to whole pages of 20: 41 entries give (41 + 19) / 20 = 3 pages, 40 give 2.
        const int pages = static_cast<int>((entries.size() + cols * rows - 1) / (cols * rows));
        for (int page = 0; page < pages; ++page) {
            QImage sheet(cols * cellW, rows * cellH + 30, QImage::Format_RGB32);
            sheet.fill(QColor(245, 245, 245));
            QPainter p(&sheet);
            p.setRenderHint(QPainter::Antialiasing);
            p.setFont(QFont("Liberation Sans", 12, QFont::Bold));
            p.drawText(10, 20, Q(family + " " + std::to_string(page + 1) + "/" + std::to_string(pages)));
            p.setFont(QFont("Liberation Sans", 8));
            for (int k = 0; k < cols * rows; ++k) {
                const size_t i = static_cast<size_t>(page * cols * rows + k);
                if (i >= entries.size()) break;
                const Entry& e = *entries[i];
                // Cells fill row by row: k = 5 is column 1, row 1, so x = 335 and y = 265. The 35
                // leaves room for the page heading.
                const int x = (k % cols) * cellW + 5, y = (k / cols) * cellH + 35;
                QImage picture = RenderEntry(e, data);
                if (picture.isNull()) {
                    // The cell stays empty and the result turns false, but the rest of the sheet
                    // is still drawn.
                    ok = false;
                    continue;
                }
                // Pictures are only ever shrunk: 640 x 200 becomes 320 x 100, while one that fits
                // is shown pixel for pixel.
                QImage shown = picture.width() > cellW - 10 || picture.height() > pictureH
                                   ? picture.scaled(cellW - 10, pictureH, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                   : picture;
                p.setPen(QColor(170, 170, 170));
                p.drawRect(x - 1, y - 1, shown.width() + 1, shown.height() + 1);
                p.drawImage(x, y, shown);
                p.setPen(Qt::black);
                QRect text(x, y + pictureH + 3, cellW - 12, cellH - pictureH - 8);
                p.drawText(text, Qt::TextWordWrap,
                           Q(std::to_string(e.id) + "  [" + e.codes + "]  " + std::to_string(e.width) + "x" +
                             std::to_string(e.height) + "\n" + e.subject));
            }
            p.end();
            char name[160];
            std::snprintf(name, sizeof(name), "/%s-%d.png", family.c_str(), page + 1);
            // The save stands before ok, so later pages are still written after a failure.
            ok = sheet.save(Q(dir + name), "PNG") && ok;
        }
    }
    // Here ok stands first: the shell sheet is skipped once anything above has failed.
    return ok && WriteShellSheet(data, dir);
}

} // namespace pictures
