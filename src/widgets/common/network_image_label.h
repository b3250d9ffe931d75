#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

// A picture from the network (see NetworkImageLoader): a placeholder while
// it loads, the picture once it arrived, a fallback when the address is empty
// or the picture could not be loaded.
//
//     auto *logo = new NetworkImageLabel;
//     logo->setFixedSize(56, 56);
//     logo->setCornerRadius(28);                           // a circle
//     logo->setFit(NetworkImageLabel::Fit::Cover);
//     logo->setAddress(convenio.avatarUrl);                // "uploads/..." or "https://..."
//
// Without setPlaceholder/setFallback, a light grey box is drawn, with a
// broken-picture sketch for the fallback. The widget may be destroyed while
// its picture loads; only the last address set is ever shown.
//
// The picture is decoded no larger than the label can show it: its fixed
// (maximum) size, or the size given to setLargestShownSize, times the
// screen's pixel ratio. A label free to grow gets the picture at its own size.
class NetworkImageLabel : public QWidget {
    Q_OBJECT
public:
    enum class State { Empty, Loading, Loaded, Failed };
    enum class Fit { Contain, Cover };

    explicit NetworkImageLabel(QWidget *parent = nullptr);

    void setAddress(const QString &address);
    // An address a person typed: fetched only when it is one
    // (FileAddress::typed: an absolute http(s) address, or a path on the
    // backend as its uploads give them); any other text fails at once, with
    // nothing sent (isNotAnAddress()).
    void setTypedAddress(const QString &text);
    QString address() const { return m_address; }
    // The address last set was typed text that is no address.
    bool isNotAnAddress() const { return m_notAnAddress; }

    State state() const { return m_state; }
    // While loading: the part of the picture that arrived, from 0 to 1, or
    // no value while the reply does not tell its size.
    std::optional<qreal> loadedFraction() const { return m_fraction; }
    QImage image() const { return m_image; }
    QString errorText() const { return m_error; }

    void setPlaceholder(const QPixmap &pixmap);
    void setFallback(const QPixmap &pixmap);
    void setFit(Fit fit);
    void setCornerRadius(qreal radius);
    // The largest size the label is shown at, for a label whose maximum
    // size does not say it; takes effect from the next setAddress.
    void setLargestShownSize(QSize size) { m_largestShown = size; }

    QSize sizeHint() const override { return {96, 96}; }

    // The fallback drawn without setFallback: a light grey box with a
    // broken-picture sketch, filling `area`.
    static void drawBrokenPicture(QPainter &p, const QRectF &area);

Q_SIGNALS:
    void stateChanged(NetworkImageLabel::State state);
    void progressChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setState(State state);
    void drawPicture(QPainter &p, const QRectF &area, const QImage &image) const;
    QSize shownSize() const;

    QString m_address;
    bool m_notAnAddress = false;
    quint64 m_generation = 0;
    State m_state = State::Empty;
    QImage m_image;
    QString m_error;
    std::optional<qreal> m_fraction;
    QPixmap m_placeholder;
    QPixmap m_fallback;
    Fit m_fit = Fit::Contain;
    qreal m_radius = 0;
    QSize m_largestShown;
};
