#pragma once

#include "models/notices/noticias_model.h"
#include "widgets/common/standard_dialog.h"

#include <QList>

#include <optional>

class UserProfileProvider;

class Debouncer;
class LoadingButton;
class NetworkImageLabel;
class NoticeContentEdit;
class NoticeEditorController;
class NoticePreview;
class ProgressRing;
class QAbstractButton;
class QCompleter;
class QLabel;
class QPushButton;
class QStringListModel;
class QToolButton;
class TextField;

// The notice editor: `notice` to edit (none for a new one) and a tag the
// form starts with for a new one (the dashboard gives "RH" on the HR page).
// Title, tag with suggestions from the tags in use, one of five colours,
// the content with its toolbar and live preview, and a picture and a PDF by
// address or from the computer.
//
// It closes with the saved notice; closed any other way (its close button,
// "CANCELAR", an expired sign-in) it gives none.
class AddNoticeDialog : public StandardDialog {
    Q_OBJECT
public:
    AddNoticeDialog(UserProfileProvider *profiles, std::optional<Notice> notice = std::nullopt,
                    std::optional<QString> presetTag = std::nullopt, QWidget *parent = nullptr);

    const std::optional<QString> &presetTag() const { return m_presetTag; }
    const std::optional<Notice> &notice() const { return m_notice; }
    // The notice saved before the dialog closed, if any.
    const std::optional<Notice> &savedNotice() const { return m_saved; }

    // Closes the dialog with the notice it saved.
    void closeWithNotice(const Notice &saved);

    NoticeEditorController *controller() const { return m_controller; }
    TextField *titleField() const { return m_title; }
    TextField *tagField() const { return m_tag; }
    ProgressRing *tagLoadingRing() const { return m_tagRing; }
    QCompleter *tagCompleter() const { return m_completer; }
    // The tags offered for what the tag field holds.
    QStringList tagSuggestions() const;
    QList<QAbstractButton *> colorCircles() const { return m_circles; }
    NoticeContentEdit *contentField() const { return m_content; }
    QLabel *contentError() const { return m_contentError; }
    QWidget *previewBox() const { return m_previewBox; }
    NoticePreview *preview() const { return m_preview; }
    TextField *imageField() const { return m_imageUrl; }
    QToolButton *imageUploadButton() const { return m_imageUpload; }
    QWidget *imagePreview() const { return m_imagePreview; }
    QLabel *localImage() const { return m_localImage; }
    NetworkImageLabel *networkImage() const { return m_networkImage; }
    ProgressRing *imageProgress() const { return m_imageRing; }
    QLabel *imageErrorText() const { return m_imageErrorText; }
    QWidget *imageError() const { return m_imageError; }
    TextField *pdfField() const { return m_pdfUrl; }
    QToolButton *pdfUploadButton() const { return m_pdfUpload; }
    QWidget *pdfPreview() const { return m_pdfPreview; }
    // The name the PDF preview shows (its label may cut it).
    QString pdfName() const;
    QPushButton *cancelButton() const { return m_cancel; }
    LoadingButton *submitButton() const { return m_submit; }

private:
    struct Frame;
    AddNoticeDialog(Frame frame, UserProfileProvider *profiles, std::optional<Notice> notice,
                    std::optional<QString> presetTag, QWidget *parent);

    QWidget *buildTagRow();
    QWidget *buildImageSection();
    QWidget *buildPdfSection();
    void refreshTags();
    void refreshColors();
    void refreshImagePreview();
    void showImageAddress(const QString &address);
    void refreshPdfPreview();
    void showSuggestions();
    void pickImage();
    void pickPdf();
    void submit();
    void onSaving(bool saving);

    std::optional<Notice> m_notice;
    std::optional<QString> m_presetTag;
    std::optional<Notice> m_saved;
    std::optional<QString> m_selectedTag;

    NoticeEditorController *m_controller;
    TextField *m_title;
    TextField *m_tag = nullptr;
    ProgressRing *m_tagRing = nullptr;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_suggestions = nullptr;
    QList<QAbstractButton *> m_circles;
    NoticeContentEdit *m_content;
    QLabel *m_contentError;
    QWidget *m_previewBox;
    NoticePreview *m_preview;
    bool m_previewPending = false;
    TextField *m_imageUrl = nullptr;
    // The address the picture preview shows: the field's trimmed text once
    // typing in it has paused.
    QString m_previewedImage;
    Debouncer *m_imageTyping = nullptr;
    QToolButton *m_imageUpload = nullptr;
    QWidget *m_imagePreview = nullptr;
    QLabel *m_localImage = nullptr;
    NetworkImageLabel *m_networkImage = nullptr;
    ProgressRing *m_imageRing = nullptr;
    QWidget *m_imageError = nullptr;
    QLabel *m_imageErrorText = nullptr;
    TextField *m_pdfUrl = nullptr;
    QToolButton *m_pdfUpload = nullptr;
    QWidget *m_pdfPreview = nullptr;
    QLabel *m_pdfName = nullptr;
    QPushButton *m_cancel;
    LoadingButton *m_submit;
};
