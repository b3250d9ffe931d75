#pragma once

#include "models/info_items/info_item.h"
#include "models/plans/convenio.h"
#include "models/plans/convenio_password.h"
#include "widgets/common/expandable_details_dialog.h"

#include <QHash>
#include <QPointer>

#include <optional>

namespace InfoItemsView {
class Area;
}

class ConvenioDetailsController;
class QAbstractButton;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QVBoxLayout;
class ReorderableList;
class UserProfileProvider;

// One insurance plan's details as a large dialog over the window: its
// contacts and note, copyable where it matters, its public portal logins
// ("Senhas do Autorizador"), and its info items, searchable, pictures and
// PDFs in a strip and the texts in a list that admin, gerente, coordenador
// and master reorder by dragging, edit and delete. For a plan of the
// insurer Unimed a second tab lists the exams of the consultation package.
// It closes without a result by "Fechar", Escape or a press outside.
//
//     QWidget *details = Navigator::of(this)->buildNamed(Routes::convenioDetails, QVariant::fromValue(plan));
//     DialogRunner::open(qobject_cast<QDialog *>(details), this, {}, true);
//
// The first time it is shown over a window narrower than 900 px it fills
// the window; afterwards only its "Tela Cheia" / "Restaurar" button changes
// that.
class ConvenioDetailsScreen : public ExpandableDetailsDialog {
    Q_OBJECT
public:
    // Two columns from this width of the page's content; full screen at the
    // first showing below this width of the window.
    static constexpr int twoColumnWidth = 900;
    static constexpr int fullScreenBelow = 900;

    ConvenioDetailsScreen(Convenio convenio, UserProfileProvider *profiles, QWidget *parent = nullptr);

    const Convenio &convenio() const;
    ConvenioDetailsController *controller() const { return m_controller; }

    bool showsTwoColumns() const;
    // Null for a plan without the consultation package.
    QTabBar *tabBar() const { return m_tabs; }
    QLineEdit *searchField() const { return m_search; }
    QLineEdit *examSearchField() const { return m_examSearch; }
    // The exams shown, as drawn (rich text with the matches marked).
    QList<QLabel *> examRows() const;
    QPushButton *addItemButton() const;
    // Null while the texts are not offered for dragging.
    ReorderableList *reorderableList() const;
    // Null while no public login is shown.
    QWidget *passwordsSection() const;

    // Opens an item's address outside the application (a backend path gets
    // the backend's address in front).
    void launchUrl(const QString &address);

    // The text with every occurrence of `query` marked (bold on the brand red
    // at 30 %), as rich text.
    static QString highlightedHtml(const QString &text, const QString &query);

public Q_SLOTS:
    void setVisible(bool visible) override;

private:
    QWidget *buildDetailsCard();
    QWidget *buildInfoCard();
    QWidget *buildPackageCard();
    QWidget *detailItem(const IconFont::Glyph &glyph, const QString &label, const QString &value,
                        const std::optional<QString> &copyValue, bool isLink = false, bool isMarkdown = false);
    void drawPasswords();
    QWidget *passwordItem(const ConvenioPassword &login);
    void drawExams();
    void showAddPasswordDialog();
    void showEditPasswordDialog(const ConvenioPassword &login);
    void arrangeColumns(int bodyWidth);
    void showTab(int index);

    ConvenioDetailsController *m_controller;
    UserProfileProvider *m_profiles;
    bool m_layoutChecked = false;
    QBoxLayout *m_columns = nullptr;
    QTabBar *m_tabs = nullptr;
    QList<QWidget *> m_pages;   // of the tabs, in their order
    QVBoxLayout *m_passwordsArea = nullptr;
    QPointer<QWidget> m_passwords;
    QLineEdit *m_search = nullptr;
    InfoItemsView::Area *m_itemsArea = nullptr;
    QLineEdit *m_examSearch = nullptr;
    QVBoxLayout *m_examsArea = nullptr;
    QPointer<QWidget> m_exams;
};
