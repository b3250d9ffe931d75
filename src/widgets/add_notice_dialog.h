#pragma once

#include "models/noticias_model.h"
#include "widgets/common/under_construction.h"

#include <optional>

// The notice editor: `notice` to edit (none for a new one) and a tag to
// save it under (the dashboard gives "RH" on the HR page). It closes with
// the saved notice; closed any other way it gives none.
class AddNoticeDialog : public UnderConstructionDialog {
    Q_OBJECT
public:
    explicit AddNoticeDialog(std::optional<Notice> notice = std::nullopt, std::optional<QString> presetTag = std::nullopt,
                             QWidget *parent = nullptr)
        : UnderConstructionDialog(QStringLiteral("AddNoticeDialog"), parent), m_notice(std::move(notice)),
          m_presetTag(std::move(presetTag))
    {
    }

    const std::optional<QString> &presetTag() const { return m_presetTag; }
    const std::optional<Notice> &notice() const { return m_notice; }
    // The notice saved before the dialog closed, if any.
    const std::optional<Notice> &savedNotice() const { return m_saved; }

    // Closes the dialog with the notice it saved.
    void closeWithNotice(const Notice &saved)
    {
        m_saved = saved;
        accept();
    }

private:
    std::optional<Notice> m_notice;
    std::optional<QString> m_presetTag;
    std::optional<Notice> m_saved;
};
