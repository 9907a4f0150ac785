#include "platform/application.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

#include "platform/dialogs.h"
#include "platform/qt/program_font.h"

namespace {
TApplication instance;
} // namespace

TApplication *const Application = &instance;
TFormatSettings FormatSettings;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    Finalize();
}

void TApplication::Initialize() {
    if (qt_)
        return;
    // The program takes no arguments: Qt sees only its name, so no command-line option
    // can change how it runs.
    static int argc = 1;
    static char name[] = "lightning-rod-calculator";
    static char *argv[] = {name, nullptr};
    qt_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lightning-rod-calculator"));
    QApplication::setDesktopFileName(QStringLiteral(LRC_APP_ID));
    // The layout is in fixed pixels; one style everywhere keeps every caption inside its
    // box whatever the desktop's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    LoadProgramFont();

    if (!title_.empty())
        QApplication::setApplicationDisplayName(QString::fromStdString(title_));

    FormatSettings.DecimalSeparator = QLocale::system().decimalPoint().toStdString();
}

void TApplication::SetTitle(const std::string &title) {
    title_ = title;
    if (qt_)
        QApplication::setApplicationDisplayName(QString::fromStdString(title));
}

void TApplication::Run() {
    if (!qt_ || !mainForm_)
        return;
    mainForm_->Show();
    QApplication::exec();
    Finalize();
}

void TApplication::ShowException(const Exception &e) {
    std::string text = e.Message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    ShowModalBox(title_, text, TMsgDlgType::mtError);
}

void TApplication::Finalize() {
    DestroyComponents();
    mainForm_ = nullptr;
    qt_.reset();
}

void DispatchEvent(const std::function<void()> &handler) {
    try {
        handler();
    } catch (const Exception &e) {
        Application->ShowException(e);
    } catch (const std::exception &e) {
        Application->ShowException(Exception(e.what()));
    } catch (...) {
        Application->ShowException(Exception("Unknown exception"));
    }
}
