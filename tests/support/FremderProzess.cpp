/*
 * Forks a child that becomes wholly the real user, opens the file in the way Art names and sends
 * one byte over a socket pair saying whether it holds it, then keeps the file until the parent's
 * end closes. The parent keeps that end in m_halt. Antwort reads the byte once and caches it in
 * m_gemeldet and m_offen; Offen waits for it, and Gemeldet only looks whether it has arrived. The
 * destructor closes m_halt, which ends the child, and then reaps it.
 */
#include "support/FremderProzess.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

FremderProzess::FremderProzess(const QString& pfad, Art art, Start start)
{
    const QByteArray name = QFile::encodeName(pfad);
    // In the order of Art.
    const int flags[] = {O_RDONLY, O_WRONLY, O_WRONLY | O_APPEND, O_RDWR,
                         O_WRONLY | O_APPEND, O_RDWR, O_RDONLY, O_WRONLY | O_TRUNC, O_RDWR};
    // One end each: the child says whether it holds the file, then waits
    // until this end closes.
    int ende[2];
    // If this fails, m_halt stays -1, so a later read fails at once and Offen reports false.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ende) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        // Only system calls from here: the parent has threads. Its
        // descriptors go, so that only the file opened here is held.
        ::close_range(3, unsigned(ende[1]) - 1, 0);
        ::close_range(unsigned(ende[1]) + 1, ~0U, 0);
        // Root's saved ids (NormalerBenutzer keeps them) or a change of ids
        // hide a process from its user: it becomes that user wholly.
        const uid_t u = ::getuid();
        const gid_t g = ::getgid();
        // The gid goes first, since after giving up root's uid the process could no longer change
        // its gids. Dumpable is set last because a change of ids clears it.
        const bool ich = ::setresgid(g, g, g) == 0 && ::setresuid(u, u, u) == 0 && ::prctl(PR_SET_DUMPABLE, 1) == 0;
        // The flags table is indexed by the enum's value, so it must list the Art members in their
        // declared order.
        const int fd = ich ? ::open(name.constData(), flags[int(art)]) : -1;
        bool ok = fd >= 0;
        if (ok && (art == Art::Abbilden || art == Art::AbbildenLesen)) {
            const int schutz = art == Art::Abbilden ? PROT_READ | PROT_WRITE : PROT_READ;
            // The mapping outlives close(fd), so the file stays held through it alone.
            ok = ::mmap(nullptr, 4096, schutz, MAP_SHARED, fd, 0) != MAP_FAILED;
            ::close(fd);
        }
        if (ok && art == Art::Weiterreichen) {
            int unterwegs[2];
            // Neither end of unterwegs is ever closed or read, so the descriptor queued in it
            // keeps the file open after close(fd).
            ok = ::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, unterwegs) == 0;
            if (ok) {
                char daten = 'w';
                iovec iov{&daten, 1};
                alignas(cmsghdr) char steuer[CMSG_SPACE(sizeof(int))] = {};
                msghdr m{};
                m.msg_iov = &iov;
                m.msg_iovlen = 1;
                m.msg_control = steuer;
                m.msg_controllen = sizeof steuer;
                cmsghdr* c = CMSG_FIRSTHDR(&m);
                c->cmsg_level = SOL_SOCKET;
                c->cmsg_type = SCM_RIGHTS;
                c->cmsg_len = CMSG_LEN(sizeof(int));
                std::memcpy(CMSG_DATA(c), &fd, sizeof(int));
                // sendmsg counts only the one data byte, not the passed descriptor.
                ok = ::sendmsg(unterwegs[0], &m, 0) == 1;
            }
            ::close(fd);
        }
        const char antwort = ok ? 1 : 0;
        (void)!::write(ende[1], &antwort, 1);
        char ds[1000];
        std::memset(ds, 'd', sizeof ds);
        for (;;) {
            pollfd warten{ende[1], POLLIN, 0};
            // Only Herunterladen times out, after 1 ms, and each timeout appends 1000 bytes; every
            // other Art blocks until the parent's end closes.
            const int n = ::poll(&warten, 1, art == Art::Herunterladen ? 1 : -1);
            if (n < 0 && errno == EINTR)
                continue;
            // A positive count means the parent closed its end (hangup or end of file); any error
            // other than EINTR also ends the child.
            if (n != 0)
                break;
            (void)!::write(fd, ds, sizeof ds);
        }
        ::_exit(0);
    }
    ::close(ende[1]);
    m_halt = ende[0];
    // After a failed fork no child will ever answer, so the answer counts as given, with m_offen
    // false.
    m_gemeldet = m_pid <= 0;
    if (start == Start::Warten)
        Antwort(true);
}

void FremderProzess::Antwort(bool warten)
{
    if (m_gemeldet)
        return;
    pollfd da{m_halt, POLLIN, 0};
    // When not waiting, return unless a byte or end of file is ready.
    if (!warten && ::poll(&da, 1, 0) <= 0)
        return;
    char ok = 0;
    // If the child died before writing, read gets end of file, ok stays 0, and the file counts as
    // not open.
    while (::read(m_halt, &ok, 1) < 0 && errno == EINTR) {
    }
    m_gemeldet = true;
    m_offen = ok == 1;
}

bool FremderProzess::Offen()
{
    Antwort(true);
    return m_offen;
}

bool FremderProzess::Gemeldet()
{
    Antwort(false);
    return m_gemeldet;
}

FremderProzess::~FremderProzess()
{
    // Closing first wakes the child's poll; without it, waitpid would block forever on a child
    // that never exits.
    if (m_halt >= 0)
        ::close(m_halt);
    int status = 0;
    if (m_pid > 0)
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
}
