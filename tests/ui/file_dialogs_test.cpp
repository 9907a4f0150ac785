// The file dialogs in Qt, on the test layout "Files" (tests/layer/files_page.h), driven as
// a user does: a path with Chinese characters and spaces pasted into the dialog's name
// box, Enter, the question before a file is replaced, Esc; and the files as they are on
// the disc afterwards.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <tuple>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/qt/qt_test_access.h"
#include "tests/layer/files_page.h"

namespace {

// What the user does to each modal window as it comes up, in turn: a step for each. A
// window that no step is left for is closed, so that the test fails instead of hanging.
class ModalSteps {
  public:
    using Step = std::function<void(QWidget &)>;
    explicit ModalSteps(std::deque<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { check(); });
        timer_.start(20);
    }
    bool allTaken() const { return steps_.empty(); }

  private:
    void check() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == last_)
            return;
        last_ = modal;
        if (steps_.empty()) {
            ADD_FAILURE() << "an unexpected " << modal->metaObject()->className();
            modal->close();
            return;
        }
        // Taken after this timer's event: a step that brings another modal window runs its
        // loop, in which this timer would not fire again.
        QTimer::singleShot(0, modal, [modal, step = std::move(steps_.front())] { step(*modal); });
        steps_.pop_front();
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QPointer<QWidget> last_;
};

// Pastes the path into the dialog's name box and presses Enter.
ModalSteps::Step pastePath(const QString &path, QString *title = nullptr) {
    return [path, title](QWidget &window) {
        auto *dialog = qobject_cast<QFileDialog *>(&window);
        ASSERT_NE(dialog, nullptr) << window.metaObject()->className();
        if (title)
            *title = dialog->windowTitle();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QGuiApplication::clipboard()->setText(path);
        name->setFocus();
        name->selectAll();
        QTest::keySequence(name, QKeySequence::Paste);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

ModalSteps::Step press(Qt::Key key) {
    return [key](QWidget &window) { QTest::keyClick(&window, key); };
}

// The question whether to replace a file: its Yes.
ModalSteps::Step replace(bool *asked) {
    return [asked](QWidget &window) {
        auto *box = qobject_cast<QMessageBox *>(&window);
        ASSERT_NE(box, nullptr) << window.metaObject()->className();
        *asked = true;
        box->button(QMessageBox::Yes)->click();
    };
}

std::string contentOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(cannot open)";
    return file.readAll().toStdString();
}

class QtFileDialogs : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("设计 图纸")));
        page.Show();
        QApplication::setActiveWindow(QtWidget(page));
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(page)));
    }

    // The window is active again after each dialog, as it is where a user clicks.
    void click(const char *button, std::deque<ModalSteps::Step> steps) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == QtWidget(page); }))
            << "the window active again";
        ModalSteps user(std::move(steps));
        QTest::mouseClick(QtWidget(*FindComponentAs<TButton>(page, button)), Qt::LeftButton);
        EXPECT_TRUE(user.allTaken()) << "a window the user was to answer did not come";
    }
    QString inFolder(const char *name) const {
        return folder.path() + QStringLiteral("/设计 图纸/") + QString::fromUtf8(name);
    }

    QTemporaryDir folder;
    FilesPage page{nullptr};
};

TEST_F(QtFileDialogs, SaveReplaceAndOpenThroughAPathWithChineseAndSpaces) {
    QString title;
    click("Save", {pastePath(inFolder("屋面 方案"), &title)});
    EXPECT_EQ(title.toStdString(), "保存");
    const QString saved = inFolder("屋面 方案.lrc.json");
    EXPECT_EQ(page.outcome(), "saved " + saved.toStdString()) << "the default extension added";
    EXPECT_EQ(contentOf(saved), FilesPage::kStartText);

    // Saved again over it: asked first, and no file of the writing is left beside it.
    page.content()->SetText("针 1 2 3\n");
    bool asked = false;
    click("Save", {pastePath(saved), replace(&asked)});
    EXPECT_TRUE(asked);
    EXPECT_EQ(contentOf(saved), "针 1 2 3\n");
    EXPECT_EQ(QDir(inFolder("")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("屋面 方案.lrc.json")});

    page.content()->SetText("别的");
    click("Open", {pastePath(saved, &title)});
    EXPECT_EQ(title.toStdString(), "打开");
    EXPECT_EQ(page.outcome(), "opened " + saved.toStdString());
    EXPECT_EQ(page.content()->Text(), "针 1 2 3\n");
}

TEST_F(QtFileDialogs, EscCancelsAndLeavesEverythingAsItWas) {
    click("Save", {press(Qt::Key_Escape)});
    EXPECT_EQ(page.outcome(), "cancelled");
    click("Open", {press(Qt::Key_Escape)});
    EXPECT_EQ(page.outcome(), "cancelled");
    EXPECT_EQ(page.content()->Text(), FilesPage::kStartText);
    EXPECT_TRUE(QDir(inFolder("")).isEmpty());
}

TEST_F(QtFileDialogs, AFileAboveTheLimitIsNotRead) {
    page.maxSize = 1000;
    for (const auto &[name, size, outcome] :
         {std::tuple{"at the limit.lrc.json", 1000, "opened "},
          std::tuple{"a byte more.lrc.json", 1001, "too large "}}) {
        SCOPED_TRACE(name);
        QFile file(inFolder(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        file.close();
        page.content()->SetText("之前");
        click("Open", {pastePath(file.fileName())});
        EXPECT_EQ(page.outcome(), outcome + file.fileName().toStdString());
        EXPECT_EQ(page.content()->Text(), size <= 1000 ? std::string(size, 'x') : "之前");
    }
}

} // namespace
