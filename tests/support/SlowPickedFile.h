#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace jardin::test {

// A picked file whose content arrives only after a while, as from a slow disk or a provider that
// fetches it first: a named pipe that a thread of its own fills `delay` after a reader opened it.
// Nobody reading it for ten seconds ends the thread.
class SlowPickedFile {
  public:
    SlowPickedFile(const QString& path, QByteArray content, std::chrono::milliseconds delay)
        : path_(path), content_(std::move(content)) {
        ready_ = ::mkfifo(path.toLocal8Bit().constData(), 0600) == 0;
        if (ready_)
            writer_ = std::thread([this, delay] { write(delay); });
    }
    ~SlowPickedFile() {
        if (writer_.joinable())
            writer_.join();
    }
    bool ready() const { return ready_; }
    const QString& path() const { return path_; }
    // Whether the writer has handed over the whole content.
    bool written() const { return written_; }

  private:
    void write(std::chrono::milliseconds delay) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int fd = -1;
        // Opening for writing without blocking fails until a reader has the pipe open.
        while (fd < 0 && std::chrono::steady_clock::now() < giveUp) {
            fd = ::open(path_.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (fd < 0)
            return;
        std::this_thread::sleep_for(delay);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        qsizetype done = 0;
        while (done < content_.size()) {
            const ssize_t n = ::write(fd, content_.constData() + done, content_.size() - done);
            if (n <= 0 && errno != EINTR)
                break;
            if (n > 0)
                done += n;
        }
        ::close(fd);
        written_ = done == content_.size();
    }

    QString path_;
    QByteArray content_;
    bool ready_ = false;
    std::atomic<bool> written_ = false;
    std::thread writer_;
};

}  // namespace jardin::test
