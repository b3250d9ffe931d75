/*
 * Shows a form with two dependent drop-downs, a department and one of its job functions, for
 * giving a user a function. The picks go to the AssignFunctionController, which holds the lists,
 * the chosen ids and the load states. Its changed signal leads back to redraw, which reads that
 * state afresh and decides for both areas between ring, text and drop-down. The widgets are
 * therefore a picture of the controller and can be refilled at any time. The constructor has to
 * connect the signals before it calls start.
 */
#include "widgets/admin/assign_function_dialog.h"

#include "widgets/common/load_state_view.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/common/wrapped_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kChooseDepartment = QStringLiteral("Selecione um departamento para ver as funções.");

// The page has no parent here; it goes straight into a LoadStateView as the view's loading page.
QWidget *ringPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(new ProgressRing(Theme::brandRed, 32, 3.5), 0, Qt::AlignCenter);
    return page;
}

// The hint doubles as the accessible name. Qt shows a placeholder only while the current index is
// -1, which is the index fill sets when nothing is chosen.
QComboBox *dropDown(const QString &objectName, const QString &hint)
{
    auto *combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setPlaceholderText(hint);
    combo->setAccessibleName(hint);
    combo->setMinimumHeight(44);
    return combo;
}

WrappedLabel *areaText(const QString &objectName, const QColor &color)
{
    auto *label = new WrappedLabel;
    label->setObjectName(objectName);
    Theme::setTextStyle(label, 14);
    Theme::setTextColor(label, color);
    return label;
}

// Fills a drop-down with the entries, keeping the chosen id shown.
void fill(QComboBox *combo, const QList<CatalogueEntry> &entries, std::optional<int> chosen)
{
    // Clearing and refilling can move the current index; blocked, the box tells no listener of
    // these steps until the function returns.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const CatalogueEntry &entry : entries)
        combo->addItem(CatalogueEntries::nome(entry), CatalogueEntries::id(entry));
    // findData gives -1 for an id that is not among the entries, so a choice that has left the
    // list ends like no choice, with the placeholder showing. With ids 4, 7 and 9 and 7 chosen,
    // the index becomes 1.
    combo->setCurrentIndex(chosen ? combo->findData(*chosen) : -1);
}

} // namespace

// AppAlertDialog wants its content and buttons in its constructor, before this class has any
// members. They are made here first and carried over in Parts.
AssignFunctionDialog::Parts AssignFunctionDialog::makeParts()
{
    // The values follow the field order of Parts: the two hosts, then the content. The three share
    // one type, so the compiler would not notice a swap.
    Parts parts{new QWidget, new QWidget, new QWidget,
                AppAlertDialog::textButton(QStringLiteral("Cancelar")), new LoadingButton(QStringLiteral("Salvar"))};
    parts.content->setFixedWidth(400);
    auto *column = Layouts::column(parts.content, {0, 0, 0, 0}, 16);
    // The hosts stay empty boxes until the constructor adds the areas to them; their order here
    // puts the departments above the functions.
    for (QWidget *host : {parts.departamentosHost, parts.funcoesHost}) {
        (new QVBoxLayout(host))->setContentsMargins(0, 0, 0, 0);
        column->addWidget(host);
    }
    return parts;
}

// Delegates so that makeParts runs once and the base class and the members get the same widgets.
AssignFunctionDialog::AssignFunctionDialog(const UserProfile &user, std::function<void()> onSuccess, QWidget *parent)
    : AssignFunctionDialog(user, std::move(onSuccess), makeParts(), parent)
{
}

// Members are initialised in the order the class declares them. Both drop-downs are declared
// before the area that wraps them; moved below it, the area would receive an uninitialised
// pointer.
AssignFunctionDialog::AssignFunctionDialog(const UserProfile &user, std::function<void()> onSuccess, Parts parts,
                                           QWidget *parent)
    : AppAlertDialog(QStringLiteral("Atribuir Função para ") + user.nome, QString(), parts.content,
                     {parts.cancel, parts.save}, parent),
      m_controller(new AssignFunctionController(user.id, this)), m_onSuccess(std::move(onSuccess)),
      m_departamentos(dropDown(QStringLiteral("departamentoField"), QStringLiteral("Selecione um Departamento"))),
      m_departamentosArea(new LoadStateView(ringPage(), areaText(QStringLiteral("departamentosError"), Theme::failure),
                                            {QStringLiteral("Erro ao carregar departamentos: ")}, m_departamentos)),
      m_funcoes(dropDown(QStringLiteral("funcaoField"), QStringLiteral("Selecione uma Função"))),
      m_funcoesArea(new LoadStateView(ringPage(), areaText(QStringLiteral("funcoesText"), Theme::textSecondary), {},
                                      m_funcoes)),
      m_cancel(parts.cancel), m_save(parts.save)
{
    setObjectName(QStringLiteral("assignFunctionDialog"));
    setMaximumDialogWidth(448);
    parts.departamentosHost->layout()->addWidget(m_departamentosArea);
    parts.funcoesHost->layout()->addWidget(m_funcoesArea);

    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_save->setObjectName(QStringLiteral("save"));
    // Keeps QDialog from choosing "Salvar" as the button that Enter presses.
    m_save->setAutoDefault(false);
    m_save->setCursor(Qt::PointingHandCursor);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, m_controller, &AssignFunctionController::submit);

    // QComboBox emits activated for a user's pick, not for an index set in code, so the refill in
    // redraw does not come back as a new choice. The id travels as the item's data, not as its
    // position.
    connect(m_departamentos, &QComboBox::activated, m_controller, [this](int index) {
        m_controller->chooseDepartamento(m_departamentos->itemData(index).toInt());
    });
    connect(m_funcoes, &QComboBox::activated, m_controller,
            [this](int index) { m_controller->chooseFuncao(m_funcoes->itemData(index).toInt()); });
    connect(m_controller, &AssignFunctionController::changed, this, &AssignFunctionDialog::redraw);
    connect(m_controller, &AssignFunctionController::savingChanged, m_save, &LoadingButton::setBusy);
    connect(m_controller, &AssignFunctionController::feedback, this,
            [this](const Feedback &message) { SnackBar::show(this, message); });
    // Closed first, then the opener hears of it.
    connect(m_controller, &AssignFunctionController::saved, this, [this] {
        accept();
        // The callback may be empty, and calling an empty std::function throws.
        if (m_onSuccess)
            m_onSuccess();
    });
    // Draws the state the controller begins with. start comes last, when the connections above are
    // in place to hear what it emits.
    redraw();
    m_controller->start();
}

QString AssignFunctionDialog::departamentosText() const
{
    return m_departamentosArea->messageText();
}

QString AssignFunctionDialog::funcoesText() const
{
    return m_funcoesArea->messageText();
}

bool AssignFunctionDialog::departamentosLoading() const { return m_departamentosArea->isLoading(); }

bool AssignFunctionDialog::funcoesLoading() const { return m_funcoesArea->isLoading(); }

void AssignFunctionDialog::redraw()
{
    using State = AssignFunctionController::State;
    // A true result leaves it to this method to fill and show the drop-down. The selection comes
    // from the controller, because refilling has wiped the one in the widget.
    if (m_departamentosArea->showLoadState(m_controller->departamentosState(), m_controller->error())) {
        fill(m_departamentos, m_controller->departamentos(), m_controller->chosenDepartamento());
        m_departamentosArea->showContent();
    }

    // The functions say only how to get them, whatever kept them from coming.
    if (m_controller->funcoesState() == State::Loading) {
        m_funcoesArea->showLoading();
    } else if (m_controller->funcoesState() == State::Loaded && !m_controller->funcoes().isEmpty()) {
        fill(m_funcoes, m_controller->funcoes(), m_controller->chosenFuncao());
        m_funcoesArea->showContent();
    } else {
        // Reached in any state other than Loading and Loaded, and also when a department loaded
        // with no functions, so that an empty drop-down is not shown.
        m_funcoesArea->showMessage(kChooseDepartment);
    }
}
