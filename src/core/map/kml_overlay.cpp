#include "map/kml_overlay.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

#include <cmath>
#include <vector>

namespace velomar {

namespace {

// The file name an Icon's href names: without folder, query and %-escapes.
QString HrefFileName(QString href) {
    href = href.trimmed();
    const qsizetype query = href.indexOf(QLatin1Char('?'));
    if (query >= 0) href.truncate(query);
    href = QUrl::fromPercentEncoding(href.toUtf8());
    const qsizetype slash = std::max(href.lastIndexOf(QLatin1Char('/')), href.lastIndexOf(QLatin1Char('\\')));
    return href.mid(slash + 1);
}

bool Number(const QString& text, double& value) {
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

// One GroundOverlay element, read up to its end tag.
void ReadOverlay(QXmlStreamReader& xml, TKmlOverlay& o, bool& complete) {
    int boxValues = 0;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("Icon")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("href")) o.Href = xml.readElementText();
                else xml.skipCurrentElement();
            }
        } else if (name == QLatin1String("LatLonBox")) {
            while (xml.readNextStartElement()) {
                const QStringView n = xml.name();
                double* target = n == QLatin1String("north")      ? &o.North
                                 : n == QLatin1String("south")    ? &o.South
                                 : n == QLatin1String("east")     ? &o.East
                                 : n == QLatin1String("west")     ? &o.West
                                 : n == QLatin1String("rotation") ? &o.Rotation
                                                                  : nullptr;
                if (target == nullptr) {
                    xml.skipCurrentElement();
                    continue;
                }
                if (Number(xml.readElementText(), *target) && target != &o.Rotation) ++boxValues;
            }
        } else if (name == QLatin1String("LatLonQuad")) {
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("coordinates")) {
                    xml.skipCurrentElement();
                    continue;
                }
                const QStringList tuples = xml.readElementText().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (tuples.size() != 4) continue;
                int good = 0;
                for (int i = 0; i < 4; ++i) {
                    const QStringList parts = tuples[i].split(QLatin1Char(','));
                    if (parts.size() >= 2 && Number(parts[0], o.QuadLon[i]) && Number(parts[1], o.QuadLat[i])) ++good;
                }
                if (good == 4) o.Quad = true;
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    complete = o.Quad || boxValues == 4;
}

}  // namespace

TKmlProblem FindGroundOverlay(const QByteArray& kml, const QString& pictureFileName, TKmlOverlay& overlay) {
    const QString wanted = QFileInfo(pictureFileName).fileName();
    QXmlStreamReader xml(kml);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() != QLatin1String("GroundOverlay")) continue;
        TKmlOverlay candidate;
        bool complete = false;
        ReadOverlay(xml, candidate, complete);
        if (xml.hasError()) break;
        if (complete && HrefFileName(candidate.Href).compare(wanted, Qt::CaseInsensitive) == 0) {
            overlay = candidate;
            return TKmlProblem::None;
        }
    }
    if (xml.hasError()) return TKmlProblem::Damaged;
    return TKmlProblem::NoOverlay;
}

bool OverlayAffine(const TKmlOverlay& o, int width, int height, TAffine& affine) {
    if (width <= 0 || height <= 0) return false;
    if (o.Quad) {
        // The corners are the picture's outer corners.
        const double left = -0.5, right = width - 0.5, top = -0.5, bottom = height - 0.5;
        const std::vector<TReferencePoint> corners = {{left, bottom, o.QuadLon[0], o.QuadLat[0]},
                                                      {right, bottom, o.QuadLon[1], o.QuadLat[1]},
                                                      {right, top, o.QuadLon[2], o.QuadLat[2]},
                                                      {left, top, o.QuadLon[3], o.QuadLat[3]}};
        return FitAffine(corners, affine);
    }
    if (!(o.East > o.West) || !(o.North > o.South)) return false;
    // The box holds the picture's outer edges; pixel centres lie half a pixel inside.
    const double a0 = (o.East - o.West) / width;
    const double e0 = -(o.North - o.South) / height;
    const double c0 = o.West + a0 / 2;
    const double f0 = o.North + e0 / 2;
    if (o.Rotation == 0) {
        affine = {a0, 0, c0, 0, e0, f0};
        return true;
    }
    // Turned about the box's centre, counter-clockwise, on the ground (a degree
    // of longitude is cos(latitude) times as long as one of latitude).
    const double cx = (o.East + o.West) / 2;
    const double cy = (o.North + o.South) / 2;
    const double k = std::cos(cy * M_PI / 180);
    const double r = o.Rotation * M_PI / 180;
    const double cr = std::cos(r), sr = std::sin(r);
    if (!(k > 0)) return false;
    affine.A = a0 * cr;
    affine.B = -e0 * sr / k;
    affine.C = cx + (c0 - cx) * cr - (f0 - cy) * sr / k;
    affine.D = a0 * k * sr;
    affine.E = e0 * cr;
    affine.F = cy + (c0 - cx) * k * sr + (f0 - cy) * cr;
    return true;
}

}  // namespace velomar
