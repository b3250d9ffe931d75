#pragma once

#include "models/notifications/notification_model.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class ClampedText;
class NotificationsController;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;

// One notification in the list: its type's icon in a circle, the title
// (bold while unread), the body cut to two lines unless expanded, and how
// long ago it arrived. A click on the body expands or shortens it; a click
// anywhere else is the tap. From the keyboard the tile is one stop: Enter
// and space tap it, Right shows the body whole and Left shortens it.
class NotificationTile : public QWidget {
    Q_OBJECT
public:
    NotificationTile(const NotificationModel &notification, bool expanded, QWidget *parent = nullptr);

    const NotificationModel &notification() const { return m_notification; }
    QLabel *titleLabel() const { return m_title; }
    ClampedText *bodyText() const { return m_body; }   // nullptr without a body
    QLabel *timeLabel() const { return m_time; }
    QLabel *iconLabel() const { return m_icon; }

Q_SIGNALS:
    void tapped();
    void bodyTapped();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    NotificationModel m_notification;
    bool m_expanded = false;
    QLabel *m_icon;
    QLabel *m_title;
    ClampedText *m_body = nullptr;
    QLabel *m_time;
};

// The page's body: the heading row with "Marcar como lidas" and the bin, the
// filter chips, and the list (a ring while loading, "Nenhuma notificação
// encontrada." when there is none). It shows the notifications' state and
// follows every change of it. Turning the mouse wheel further up while the list is
// at its top loads the list again, as pulling it down would on a touch
// screen.
class NotificationListView : public QWidget {
    Q_OBJECT
public:
    explicit NotificationListView(NotificationsController *notifications, QWidget *parent = nullptr);

    QPushButton *markAllButton() const { return m_markAll; }
    QToolButton *clearButton() const { return m_clear; }
    QList<QPushButton *> chipButtons() const { return m_chips; }
    QPushButton *chip(const QString &label) const;
    QList<NotificationTile *> tiles() const;
    NotificationTile *tile(int notificationId) const;
    // Which body part is shown: the ring, the empty notice or the list.
    bool showsProgress() const;
    bool showsEmptyNotice() const;
    QScrollArea *listArea() const { return m_listArea; }

    void refresh();

private:
    void rebuildTiles();
    void crossFade();

    QPointer<NotificationsController> m_notifications;
    QPushButton *m_markAll;
    QToolButton *m_clear;
    QList<QPushButton *> m_chips;
    QStackedWidget *m_body;
    QWidget *m_progressPage;
    QWidget *m_emptyPage;
    QScrollArea *m_listArea;
    QWidget *m_listContent = nullptr;
    std::optional<std::optional<QString>> m_shownFilter;
};

// The full-window page of the user's notifications, pushed on the
// navigator by the bell. It slides in from the right over a picture of the
// screen it covers. The cross closes it; the refresh button, F5 and Ctrl+R
// load the list again.
class NotificationsPage : public QWidget {
    Q_OBJECT
public:
    NotificationsPage(NotificationsController *notifications, QPixmap behind, QWidget *parent = nullptr);

    NotificationListView *listView() const { return m_view; }
    QToolButton *closeButton() const { return m_close; }
    QToolButton *refreshButton() const { return m_refresh; }
    bool isSliding() const;

    void closePage();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeContent();

    QPointer<NotificationsController> m_notifications;
    QPixmap m_behind;
    QWidget *m_content;
    NotificationListView *m_view;
    QToolButton *m_close;
    QToolButton *m_refresh;
    QVariantAnimation *m_slide;
    int m_offset = 0;
    bool m_slid = false;
};
