#pragma once

#include "widgets/common/base_card.h"

#include <QPointer>
#include <QUrl>

class PensamentoProvider;
class QVBoxLayout;

// "Pensamento do Dia": the thought of the day from PensamentoProvider, drawn
// again (with a 500 ms cross-fade) whenever the provider changes, and a link
// row to the clinic's social-media page. The page's address and the handle
// shown are installation settings ("social/instagram_url",
// "social/instagram_handle").
class ThoughtCard : public BaseCard {
    Q_OBJECT
public:
    explicit ThoughtCard(PensamentoProvider *provider, QWidget *parent = nullptr);

    static QUrl socialUrl();
    static QString socialHandle();

    // What the content shows, for tests: "loading", "empty" or "thought".
    QString shownState() const { return m_shown; }
    QWidget *socialLink() const { return m_link; }

private:
    void redraw();
    void build();

    QPointer<PensamentoProvider> m_provider;
    QWidget *m_content;
    QVBoxLayout *m_contentLayout;
    QWidget *m_link = nullptr;
    QString m_shown;
};
