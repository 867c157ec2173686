#pragma once
// A control board at the far end of a pseudo-terminal, for the tests of the serial port: the
// program opens the terminal side by its path; the test reads what arrived at the board side,
// can make the board send noise, stall (stop taking bytes) or go away, and reads the terminal's
// line settings through a descriptor of its own. Every wait is bounded.
//
// The program is given a link of the board's own ("/tmp/dv-pty-XXXXXX/board") rather than the
// terminal's "/dev/pts/N": terminal numbers are reused at once, so a board that went away would
// otherwise hand its name to the next terminal opened on the machine (another test's board).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace dv::testing {

class PtyBoard {
public:
    PtyBoard()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) return;
        char folder[] = "/tmp/dv-pty-XXXXXX";
        if (!mkdtemp(folder)) return;
        m_folder = folder;
        const std::string link = m_folder + "/board";
        if (::symlink(name, link.c_str()) != 0) return;
        m_path = link;
        termios t{};
        tcgetattr(m_slave, &t);
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyBoard()
    {
        StopNoise();
        StopStall();
        CloseMaster();
        if (m_slave >= 0) ::close(m_slave);
        RemoveLink();
    }
    PtyBoard(const PtyBoard&) = delete;
    PtyBoard& operator=(const PtyBoard&) = delete;

    bool Ok() const { return m_master >= 0 && !m_path.empty(); }
    // The path of the terminal side (a link to "/dev/pts/3") and the test's own descriptor of it.
    const std::string& Path() const { return m_path; }
    int Slave() const { return m_slave; }

    // What arrived at the board until `count` bytes came or `timeoutMs` passed.
    std::string Read(size_t count, int timeoutMs = 10000)
    {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

    // Sends bytes to the program every millisecond until stopped.
    void StartNoise()
    {
        m_noise = true;
        m_noiseThread = std::thread([this] {
            unsigned char b = 0;
            while (m_noise) {
                const char c = static_cast<char>(b++);
                if (::write(m_master, &c, 1) < 0) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    void StopNoise()
    {
        m_noise = false;
        if (m_noiseThread.joinable()) m_noiseThread.join();
    }

    // The board stops taking bytes: the terminal's output is suspended, as a board's XOFF
    // would, and its queue towards the board is kept full (through the test's own descriptor,
    // refilled whenever it has room, even after the program's open flushed it) and never read.
    // Answers how many bytes the first filling took.
    size_t Stall()
    {
        fcntl(m_slave, F_SETFL, fcntl(m_slave, F_GETFL) | O_NONBLOCK);
        const size_t first = Fill();
        tcflow(m_slave, TCOOFF);
        m_stalled = true;
        m_stallThread = std::thread([this] {
            while (m_stalled) {
                Fill();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        return first;
    }

    // The board goes away: its side is closed, with the test's own descriptor the terminal, and
    // its path with them.
    void Vanish()
    {
        StopStall();
        CloseMaster();
        if (m_slave >= 0) ::close(m_slave);
        m_slave = -1;
        RemoveLink();
    }

private:
    size_t Fill()
    {
        static const std::string block(4096, 'x');
        size_t total = 0;
        for (int i = 0; i < 100000; ++i) {
            const ssize_t n = ::write(m_slave, block.data(), block.size());
            if (n <= 0) break;
            total += static_cast<size_t>(n);
        }
        return total;
    }
    void StopStall()
    {
        m_stalled = false;
        if (m_stallThread.joinable()) m_stallThread.join();
    }
    void RemoveLink()
    {
        if (m_folder.empty()) return;
        if (!m_path.empty()) ::unlink(m_path.c_str());
        ::rmdir(m_folder.c_str());
        m_folder.clear();
    }
    void CloseMaster()
    {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }

    int m_master = -1;
    int m_slave = -1;
    std::string m_folder;
    std::string m_path;
    std::atomic<bool> m_noise{false};
    std::thread m_noiseThread;
    std::atomic<bool> m_stalled{false};
    std::thread m_stallThread;
};

} // namespace dv::testing
