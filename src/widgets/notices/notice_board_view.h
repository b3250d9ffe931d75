#pragma once

#include "models/notices/noticias_model.h"
#include "widgets/notices/notice_management_mixin.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class NoticeBoardController;
class NoticeListView;
class ProgressRing;
class QAbstractButton;
class QLabel;
class SectionState;
class UserProfileProvider;

// A board of notices as a page shows it under its own head: the cards of
// the board's page (NoticeListView) with every card action wired to the
// board (shown whole or folded, pin, edit, archive and delete after their
// questions, the picture in the zoom dialog, the PDF to the system's
// viewer), what stands for them while a page loads, after a failure or when
// there is none, and the pager under them. The board is the page's: the
// page makes it, starts it and shows its feedback.
//
//     m_view = new NoticeBoardView(m_board, profiles, NoticeBoardView::Kind::newsBoard);
//     column->addWidget(m_view);
//     m_view->redraw();
//
// It redraws on every change of the board; the first drawing is the page's
// call, made once the view stands where it is shown (a list drawn on screen
// builds all its cards at once, a hidden one card by card).
//
// The two kinds:
// - newsBoard (the news board): while a page loads, a ring above the cards,
//   which stay; a board without notices says "Nenhuma notícia encontrada.";
//   a failure is the board's feedback. The pager, 24 px below, is a pill
//   with "Anterior" and "Próxima" around "Página x de y".
// - hrNotices (the HR page's notices): the ring, the failure or "Nenhum
//   comunicado do RH encontrado." in place of the cards; the pager, two
//   arrows around the page text, only under cards.
class NoticeBoardView : public QWidget, public NoticeManagementMixin {
    Q_OBJECT
public:
    enum class Kind { newsBoard, hrNotices };

    NoticeBoardView(NoticeBoardController *board, UserProfileProvider *profiles, Kind kind, QWidget *parent = nullptr);

    NoticeListView *list() const { return m_list; }
    QWidget *pager() const { return m_pager; }
    QAbstractButton *previousButton() const { return m_previous; }
    QAbstractButton *nextButton() const { return m_next; }
    QLabel *pageLabel() const { return m_pageLabel; }
    // newsBoard: the ring above the cards and the text of an empty board
    // (null for hrNotices).
    ProgressRing *spinner() const { return m_spinner; }
    QLabel *emptyLabel() const { return m_empty; }
    // hrNotices: the ring, the failure or the empty text (null for newsBoard).
    SectionState *state() const { return m_state; }

    // Draws the board as it is now.
    void redraw();

    // Opens the picture of a notice in the zoom dialog.
    void showImageDialog(const QString &address);
    // Hands a notice's PDF to the system's viewer.
    void showPdfViewer(const QString &address, const QString &title);

protected:
    QWidget *noticeHost() override { return this; }
    NoticeBoardController *noticeBoard() override { return m_board; }
    UserProfileProvider *noticeProfiles() override;

private:
    QWidget *buildPillPager();
    QWidget *buildArrowPager();
    void showState();

    NoticeBoardController *m_board;
    QPointer<UserProfileProvider> m_profiles;
    Kind m_kind;
    QWidget *m_spinnerRow = nullptr;
    ProgressRing *m_spinner = nullptr;
    QLabel *m_empty = nullptr;
    SectionState *m_state = nullptr;
    NoticeListView *m_list = nullptr;
    QWidget *m_pager = nullptr;
    QAbstractButton *m_previous = nullptr;
    QAbstractButton *m_next = nullptr;
    QLabel *m_pageLabel = nullptr;
    QList<Notice> m_shownNotices;
};
