/*
 * Stands in for the person and the system behind the service interfaces: a test fills the answer
 * queues before the code under test runs and reads the logs afterwards. A call that asks something
 * first logs the request, then takes the front answer of its own queue; an empty queue answers No
 * or a cancel, so an unscripted question never waits. The queues are independent of each other, so
 * only the order within one kind of question matters when scripting.
 */
#pragma once

#include "services/BusyPointer.h"
#include "services/Services.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace zorvel::services {

// Services that answer from a script and remember what they were asked, for tests and for
// running the window where no person is there to answer.
class DummyServices : public MessageBoxes,
                      public OpenDialog,
                      public SaveDialog,
                      public FolderDialog,
                      public TextInput,
                      public Clipboard,
                      public Shell,
                      public HelpViewer,
                      public BusyPointer {
public:
    void showError(const std::string& text) override { errors.push_back(text); }
    // The three lists grow together, so the same index in each belongs to one message; an empty
    // detail is stored too, to keep them in step. The default for the detail is repeated because a
    // default argument is taken from the static type of the call.
    void showMessage(MessageKind kind, const std::string& text,
                     const std::string& detail = {}) override {
        messageKinds.push_back(kind);
        messages.push_back(text);
        messageDetails.push_back(detail);
    }
    bool askYesNo(const std::string& question) override {
        yesNoQuestions.push_back(question);
        if (yesNoAnswers.empty())
            return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }

    std::optional<std::string> chooseDeckList(const std::string& initialFolder) override {
        dialogFolders.push_back(initialFolder);
        if (dialogAnswers.empty())
            return std::nullopt;
        // A queued nullopt uses up one turn as a cancel: with nullopt and then a path queued, the
        // first call cancels and the second returns the path.
        auto answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }

    std::optional<std::string> chooseGamesToImport() override {
        // Nothing is passed in that could be logged, so the calls are only counted.
        ++importDialogs;
        if (importAnswers.empty())
            return std::nullopt;
        auto answer = importAnswers.front();
        importAnswers.pop_front();
        return answer;
    }

    std::optional<std::string> chooseCsvFile(const std::string& suggestedPath) override {
        saveSuggestions.push_back(suggestedPath);
        if (saveAnswers.empty())
            return std::nullopt;
        auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }

    std::optional<std::string> chooseFolder(const std::string& current) override {
        folderStarts.push_back(current);
        if (folderAnswers.empty())
            return std::nullopt;
        auto answer = folderAnswers.front();
        folderAnswers.pop_front();
        return answer;
    }

    std::optional<std::string> askLine(const std::string& question, const std::string& current,
                                       std::size_t) override {
        // Question and starting text go into one entry: asking Name with current Ann logs "Name
        // [Ann]". The length limit is ignored, so a longer scripted answer comes back whole.
        questions.push_back(question + " [" + current + "]");
        if (lineAnswers.empty())
            return std::nullopt;
        auto answer = lineAnswers.front();
        lineAnswers.pop_front();
        return answer;
    }

    void setText(const std::string& text) override { clipboard = text; }
    // Read from its own field, not from what setText stored: a test sets clipboardUtf8 to script a
    // paste.
    std::string textAsUtf8() override { return clipboardUtf8; }
    void openAddress(const std::string& address) override { openedAddresses.push_back(address); }

    bool showContents(const std::string& helpFile) override {
        helpRequests.push_back("contents " + helpFile);
        return true;
    }
    void showTopic(const std::string& helpFile, const std::string& topic) override {
        helpRequests.push_back("topic " + helpFile + " " + topic);
    }

    // One letter a call: a BusyPointerScope that has ended leaves HN, two nested ones HHNN, so a
    // missing restore shows as an H without its N.
    void showHourglass() override { pointerShapes += 'H'; }
    void showNormal() override { pointerShapes += 'N'; }

    std::vector<std::string> errors;
    std::vector<std::string> messages;
    std::vector<std::string> messageDetails;
    std::vector<MessageKind> messageKinds;
    std::deque<bool> yesNoAnswers; // none answers No
    std::vector<std::string> yesNoQuestions;
    std::deque<std::optional<std::string>> dialogAnswers; // nullopt answers as a cancel
    std::vector<std::string> dialogFolders;
    std::deque<std::optional<std::string>> importAnswers; // nullopt answers as a cancel
    int importDialogs = 0;
    std::deque<std::optional<std::string>> saveAnswers; // nullopt answers as a cancel
    std::vector<std::string> saveSuggestions;
    std::deque<std::optional<std::string>> folderAnswers; // nullopt answers as a cancel
    std::vector<std::string> folderStarts;
    std::deque<std::optional<std::string>> lineAnswers; // nullopt answers as a cancel
    std::vector<std::string> questions;
    std::optional<std::string> clipboard;
    std::string clipboardUtf8; // what a paste finds
    std::vector<std::string> openedAddresses;
    std::vector<std::string> helpRequests;
    std::string pointerShapes;
};

} // namespace zorvel::services
