#pragma once
// A dialog service for tests: records every message box and dialog and answers
// from queues that the test fills.

#include <QDialog>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/dialog_service.h"

namespace velomar::test {

class TFakeDialogs : public IDialogService {
public:
    struct TMessage {
        TMsgKind Kind;
        QString Caption;
        QString Text;
        unsigned Buttons;
    };
    enum class TFileKind { Open, Picture, Save };
    struct TFileRequest {
        TFileKind Kind;
        TFileDialogOptions Options;
    };

    // What happened, in order.
    std::vector<TMessage> Messages;
    std::vector<TFileRequest> FileRequests;
    std::vector<QColor> ColourRequests;    // the preset colour of each colour dialog
    std::vector<QString> ModalWindows;     // objectName of each window shown modally

    // Answers. An empty queue answers a message box with OK (or Yes when there is
    // no OK button) and cancels file and colour dialogs.
    std::deque<TModalResult> MessageAnswers;
    std::deque<std::optional<QString>> FileAnswers;     // nullopt cancels
    std::deque<std::optional<QColor>> ColourAnswers;    // nullopt cancels
    // Called while a window is shown modally; it may click its buttons. A window
    // still open afterwards is closed as if by Escape.
    std::function<void(QDialog&)> OnModal;

    TModalResult MessageBox(QWidget*, TMsgKind kind, const QString& caption, const QString& text,
                            unsigned buttons) override {
        Messages.push_back({kind, caption, text, buttons});
        if (!MessageAnswers.empty()) {
            const TModalResult answer = MessageAnswers.front();
            MessageAnswers.pop_front();
            return answer;
        }
        return (buttons & mbOK) || buttons == 0 ? TModalResult::OK : TModalResult::Yes;
    }

    bool OpenFile(QWidget*, const TFileDialogOptions& options, QString& fileName) override {
        return AnswerFile(TFileKind::Open, options, fileName);
    }
    bool OpenPicture(QWidget*, const TFileDialogOptions& options, QString& fileName) override {
        return AnswerFile(TFileKind::Picture, options, fileName);
    }
    bool SaveFile(QWidget*, const TFileDialogOptions& options, QString& fileName) override {
        return AnswerFile(TFileKind::Save, options, fileName);
    }

    bool PickColour(QWidget*, const QColor& initial, QColor& chosen) override {
        ColourRequests.push_back(initial);
        if (ColourAnswers.empty()) return false;
        const std::optional<QColor> answer = ColourAnswers.front();
        ColourAnswers.pop_front();
        if (!answer) return false;
        chosen = *answer;
        chosen.setAlpha(255);
        return true;
    }

    TModalResult ExecModal(QDialog& dialog) override {
        ModalWindows.push_back(dialog.objectName());
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        if (OnModal) OnModal(dialog);
        if (dialog.isVisible()) dialog.reject();
        return dialog.result() == QDialog::Accepted ? TModalResult::OK : TModalResult::Cancel;
    }

private:
    bool AnswerFile(TFileKind kind, const TFileDialogOptions& options, QString& fileName) {
        FileRequests.push_back({kind, options});
        if (FileAnswers.empty()) return false;
        const std::optional<QString> answer = FileAnswers.front();
        FileAnswers.pop_front();
        if (!answer) return false;
        fileName = *answer;
        return true;
    }
};

}  // namespace velomar::test
