#pragma once

#include <QMap>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QStringList>

#include <algorithm>

// A device that keeps the texts painted on it, as the painter hands them
// over, with where each was put: a text rendered as markup would arrive
// without its tags, and a line break not kept would arrive as one line.
//
//     TextRecorder device;
//     QPainter painter(&device);
//     delegate.paint(&painter, option, index);
//     painter.end();
//     QCOMPARE(device.lines(), (QStringList{"Linha 1", "Linha 2"}));
class TextRecorder : public QPaintDevice {
public:
    struct Piece {
        QPointF at;   // the baseline's start
        QString text;
    };

    QList<Piece> pieces() const { return m_engine.pieces; }
    QStringList texts() const
    {
        QStringList out;
        for (const Piece &piece : m_engine.pieces)
            out << piece.text;
        return out;
    }
    // The texts on each baseline, from the top, their runs joined from the
    // left and the blanks at their ends dropped.
    QStringList lines() const
    {
        QMap<int, QList<Piece>> rows;
        for (const Piece &piece : m_engine.pieces)
            rows[qRound(piece.at.y())].append(piece);
        QStringList out;
        for (QList<Piece> &row : rows) {
            std::sort(row.begin(), row.end(), [](const Piece &a, const Piece &b) { return a.at.x() < b.at.x(); });
            QString line;
            for (const Piece &piece : row)
                line += piece.text;
            out << line.trimmed();
        }
        return out;
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 2000;
        case PdmHeight: return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        QList<Piece> pieces;
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &at, const QTextItem &item) override { pieces.append({at, item.text()}); }
        Type type() const override { return User; }
    };
    mutable Engine m_engine;
};
