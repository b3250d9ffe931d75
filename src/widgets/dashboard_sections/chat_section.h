#pragma once

#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

#include <optional>

// The chat tab. The dashboard hands it the contact to open (from a chat
// notification) when it is built and again whenever that changes.
class ChatSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit ChatSection(std::optional<int> initialContactId = std::nullopt, QWidget *parent = nullptr)
        : UnderConstructionPanel(QStringLiteral("ChatSection"), parent), DashboardSection(this),
          m_initialContactId(initialContactId)
    {
    }

    std::optional<int> initialContactId() const { return m_initialContactId; }
    void setInitialContactId(std::optional<int> contactId) { m_initialContactId = contactId; }
    void setRelatedId(std::optional<int> relatedId) override { setInitialContactId(relatedId); }

private:
    std::optional<int> m_initialContactId;
};
