// The Qt backend's file dialogs: Qt's own QFileDialog, not the desktop's, so that it looks
// and behaves the same on every desktop and its tests can drive it; the state Qt keeps for
// it (the folders visited) is Qt's. The file is written through QSaveFile, which writes a
// file beside the chosen one and renames it over it only once it is whole.

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStringList>

#include "platform/backend.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_program_font.h"

namespace backend {

namespace {

QString qt(const std::string &text) {
    return QString::fromStdString(text);
}

// Qt reads a kind's patterns from the parentheses that end its name: "计算文件 (*.lrc.json)".
QStringList nameFilters(const std::vector<FileFilter> &filters) {
    QStringList names;
    for (const FileFilter &kind : filters) {
        QStringList patterns;
        for (const std::string &pattern : kind.patterns)
            patterns << qt(pattern);
        const QString listed = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        QString name = qt(kind.description);
        if (!name.endsWith(listed))
            name = (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + listed;
        names << name;
    }
    return names;
}

// The path the user chose, or an empty one where the dialog was cancelled. Owned and
// modal as a message box, and the window has the keyboard back afterwards.
QString choose(const FileDialogOptions &options, QFileDialog::AcceptMode mode) {
    QWidget *owner = QApplication::activeWindow();
    if (!owner && qt_backend::CurrentState())
        owner = qt_backend::CurrentState()->mainForm;
    QFileDialog dialog(owner, qt(options.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFont(qt_backend::ProgramFont());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters(options.filters));
    dialog.setDefaultSuffix(qt(options.defaultExt));
    if (!options.fileName.empty())
        dialog.selectFile(qt(options.fileName));
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (owner && owner->isVisible() &&
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        owner->activateWindow();
    return accepted ? dialog.selectedFiles().constFirst() : QString();
}

} // namespace

static FileOutcome saveFileNow(const FileDialogOptions &options, const std::string &content) {
    const QString path = choose(options, QFileDialog::AcceptSave);
    if (path.isEmpty())
        return {};
    FileOutcome outcome{true, path.toStdString(), TFileFault::None, {}, {}};
    QSaveFile file(path);
    const auto size = static_cast<qint64>(content.size());
    if (!file.open(QIODevice::WriteOnly) || file.write(content.data(), size) != size ||
        !file.commit()) {
        outcome.fault = TFileFault::CannotWrite;
        outcome.reason = file.errorString().toStdString();
    }
    return outcome;
}

static FileOutcome openFileNow(const FileDialogOptions &options, std::size_t maxBytes) {
    const QString path = choose(options, QFileDialog::AcceptOpen);
    if (path.isEmpty())
        return {};
    FileOutcome outcome{true, path.toStdString(), TFileFault::None, {}, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.fault = TFileFault::CannotRead;
        outcome.reason = file.errorString().toStdString();
        return outcome;
    }
    // Read in pieces, not by the size the system gives: a device or a pipe has none, and
    // a file may grow while it is read.
    char piece[65536];
    for (;;) {
        const qint64 got = file.read(piece, sizeof piece);
        if (got < 0) {
            outcome.fault = TFileFault::CannotRead;
            outcome.reason = file.errorString().toStdString();
            outcome.content.clear();
            return outcome;
        }
        if (got == 0)
            return outcome;
        if (static_cast<std::size_t>(got) > maxBytes - outcome.content.size()) {
            outcome.fault = TFileFault::TooLarge;
            outcome.content.clear();
            return outcome;
        }
        outcome.content.append(piece, static_cast<std::size_t>(got));
    }
}

// The dialogs' modal loops have returned by now: the continuation runs in the handler that
// showed them.
void SaveFile(const FileDialogOptions &options, const std::string &content,
              const std::function<void(const FileOutcome &outcome)> &done) {
    const FileOutcome outcome = saveFileNow(options, content);
    if (done)
        done(outcome);
}

void OpenFile(const FileDialogOptions &options, std::size_t maxBytes,
              const std::function<void(const FileOutcome &outcome)> &done) {
    const FileOutcome outcome = openFileNow(options, maxBytes);
    if (done)
        done(outcome);
}

} // namespace backend
