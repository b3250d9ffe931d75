#pragma once

#include "controllers/reception/lista_da_vez_controller.h"

#include <QWidget>

#include <functional>
#include <optional>

class LoadStateView;
class QBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

// "Lista da Vez": the reception's turn list of one day. For each period
// (Manhã, Tarde, Noite) a card lists the doctors who attend walk-in patients
// and, under each doctor, the waiting private and return patients.
// Receptionists add doctors and patients and remove patients once attended.
// The screen starts on today and loads at once; the chevrons step one day,
// the date opens a picker (1 January 2024 to 1 January 2101).
//
//     Navigator::of(this)->pushNamed(Routes::listaDaVez);
class ListaDaVezScreen : public QWidget {
    Q_OBJECT
public:
    explicit ListaDaVezScreen(QWidget *parent = nullptr);

    ListaDaVezController *controller() const { return m_controller; }
    // Replaces the date picker (tests): given the shown date, the chosen day
    // or no value.
    using DatePicker = std::function<std::optional<QDate>(QWidget *parent, QDate shown)>;
    void setDatePicker(DatePicker picker) { m_pickDate = std::move(picker); }

    QString dateText() const;
    // The centred text in place of the cards ("Erro: ..."), or empty.
    QString messageText() const;
    bool isLoading() const;
    // Whether the three period cards stand side by side: from 800 logical
    // pixels of width available to them (the scrolling area's width less its
    // margins, whatever the cards themselves would take).
    bool cardsSideBySide() const;
    int cardsAvailableWidth() const;

    // Opens the add-doctor dialog of a period key ("manha", "tarde", "noite").
    void showAddMedicoDialog(const QString &periodo);
    // Opens the add-patient dialog for an entry and a type ("particular" or
    // "retorno").
    void showAddPacienteDialog(const AtendimentoEntry &entry, const QString &tipo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    void rebuildCards();
    void layOutCards();
    void selectDate();
    QWidget *periodCard(const ListaDaVez::Periodo &periodo);
    QWidget *entryRow(const AtendimentoEntry &entry);
    QWidget *patientBlock(const AtendimentoEntry &entry);
    QWidget *patientRow(const Paciente &paciente);
    void removePaciente(int id);

    ListaDaVezController *m_controller;
    DatePicker m_pickDate;
    QPushButton *m_dateButton;
    QWidget *m_viewport = nullptr;
    LoadStateView *m_pages;
    QWidget *m_cardsArea;
    QBoxLayout *m_cardsLayout;
    bool m_rebuildPending = false;
};
