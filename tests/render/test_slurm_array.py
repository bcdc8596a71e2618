"""A render spread by Slurm: a one-node cluster brought up on this machine
(Debian's slurmctld, slurmd and munge, with a generated slurm.conf, every file
under a temporary directory, every daemon stopped by its PID), a 4-task array
job of chunks, and the merged frames equal to the whole render's, byte for
byte. The daemons need root; elsewhere the test is skipped with the reason."""

import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import render_cli
from render_cli import WALK_FRAMES, Workspace, frame_name, listing, read

DAEMONS = ("munged", "slurmctld", "slurmd")
CLIENTS = ("sbatch", "squeue", "sinfo", "scontrol")
TASKS = 4


def missing_reason():
    if os.geteuid() != 0:
        return "a one-node Slurm cluster needs root (slurmd runs jobs as their user); run the tests as root"
    missing = [p for p in DAEMONS + CLIENTS if not shutil.which(p) and not os.path.exists("/usr/sbin/" + p)]
    if missing:
        return "not installed: %s (scripts/bootstrap installs slurmctld, slurmd, munge and slurm-client)" % \
            ", ".join(missing)
    return None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def die_with_parent():
    # The daemons go when the test process goes, even when it is killed outright.
    ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def daemon(name):
    return shutil.which(name) or "/usr/sbin/" + name


class OneNodeCluster:
    """munged, slurmctld and slurmd in the foreground, children of this process."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="quillo-slurm-")
        self.procs = []
        self.host = socket.gethostname().split(".")[0]
        self.socket = self.path("munge.socket")
        self.conf = self.path("slurm.conf")
        self.env = render_cli.environment({"SLURM_CONF": self.conf})

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def start(self):
        key = self.path("munge.key")
        with open(key, "wb") as f:
            f.write(os.urandom(1024))
        os.chmod(key, 0o400)
        self.spawn([daemon("munged"), "--foreground", "--force", "--key-file=" + key, "--socket=" + self.socket,
                    "--pid-file=" + self.path("munged.pid"), "--log-file=" + self.path("munged.log"),
                    "--seed-file=" + self.path("munged.seed")])
        self.wait(lambda: os.path.exists(self.socket), "munged's socket")

        for d in ("state", "spool"):
            os.mkdir(self.path(d))
        with open(self.conf, "w") as f:
            f.write("\n".join([
                "ClusterName=quillotest",
                "SlurmctldHost=%s" % self.host,
                "SlurmctldPort=%d" % free_port(),
                "SlurmdPort=%d" % free_port(),
                "AuthType=auth/munge",
                "AuthInfo=socket=%s" % self.socket,
                "CredType=cred/munge",
                "ProctrackType=proctrack/linuxproc",
                "TaskPlugin=task/none",
                "MpiDefault=none",
                "SlurmUser=root",
                "SlurmdUser=root",
                "StateSaveLocation=%s" % self.path("state"),
                "SlurmdSpoolDir=%s" % self.path("spool"),
                "SlurmctldPidFile=%s" % self.path("slurmctld.pid"),
                "SlurmdPidFile=%s" % self.path("slurmd.pid"),
                "SlurmctldLogFile=%s" % self.path("slurmctld.log"),
                "SlurmdLogFile=%s" % self.path("slurmd.log"),
                "ReturnToService=2",
                "SchedulerType=sched/builtin",
                "SelectType=select/cons_tres",
                "SelectTypeParameters=CR_CPU",
                "JobAcctGatherType=jobacct_gather/none",
                "AccountingStorageType=accounting_storage/none",
                "NodeName=%s CPUs=%d State=UNKNOWN" % (self.host, os.cpu_count()),
                "PartitionName=quillo Nodes=%s Default=YES MaxTime=INFINITE State=UP" % self.host,
            ]) + "\n")
        # Absolute configuration paths: a relative one fails later, quietly.
        self.spawn([daemon("slurmctld"), "-D", "-i", "-f", self.conf])
        self.spawn([daemon("slurmd"), "-D", "-f", self.conf])
        self.wait(lambda: self.query(["sinfo", "-h", "-o", "%T"]) == "idle", "the node to be idle", timeout=60)

    def spawn(self, argv):
        log = open(self.path(os.path.basename(argv[0]) + ".out"), "wb")
        self.procs.append(subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT, env=self.env,
                                           cwd=self.dir, preexec_fn=die_with_parent))
        log.close()

    def query(self, argv):
        done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=self.env, text=True)
        return done.stdout.strip() if done.returncode == 0 else None

    def wait(self, probe, what, timeout=30.0):
        deadline = time.monotonic() + timeout
        while not probe():
            dead = [p.args[0] for p in self.procs if p.poll() is not None]
            if dead or time.monotonic() > deadline:
                raise AssertionError("%s: %s\n%s" % ("exited: " + ", ".join(dead) if dead else "timed out waiting",
                                                     what, self.logs()))
            time.sleep(0.1)

    def logs(self):
        text = []
        for name in sorted(os.listdir(self.dir)):
            if name.endswith((".log", ".out")):
                with open(self.path(name), errors="replace") as f:
                    text.append("--- %s\n%s" % (name, f.read()[-3000:]))
        return "\n".join(text)

    def stop(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(15)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class SlurmArrayTest(unittest.TestCase):

    def test_array_job_of_chunks_gives_the_whole_render(self):
        reason = missing_reason()
        if reason:
            print("skipped: " + reason, file=sys.stderr)
            self.skipTest(reason)
        cluster = OneNodeCluster()
        self.addCleanup(cluster.stop)
        cluster.start()

        ws = Workspace()
        self.addCleanup(ws.close)
        whole = ws.run(["-q", "--figure", "-o", "whole"])
        self.assertEqual(whole.returncode, 0, whole.stderr)

        # The README's job script, with this machine's paths.
        script = ws.path("render.sbatch")
        with open(script, "w") as f:
            f.write("#!/bin/sh\n"
                    "#SBATCH --array=0-%d\n"
                    "#SBATCH --output=%s/task-%%a.out\n"
                    "exec %s -q --figure --chunk $SLURM_ARRAY_TASK_ID/%d -o %s/frames %s/keyframes.txt\n"
                    % (TASKS - 1, ws.dir, render_cli.program_path(), TASKS, ws.dir, ws.dir))
        job = cluster.query(["sbatch", "--parsable", "--chdir=" + ws.dir, script])
        self.assertTrue(job, cluster.logs())

        def ended():
            shown = cluster.query(["scontrol", "show", "job", job]) or ""
            states = [w for w in shown.split() if w.startswith("JobState=")]
            busy = any(s in ("JobState=PENDING", "JobState=RUNNING", "JobState=COMPLETING") for s in states)
            return shown if len(states) == TASKS and not busy else None

        cluster.wait(ended, "the %d tasks of job %s to end" % (TASKS, job), timeout=120)
        shown = ended()
        self.assertEqual(shown.count("JobState=COMPLETED"), TASKS, shown + cluster.logs())
        self.assertEqual(shown.count("ExitCode=0:0"), TASKS, shown)
        for k in range(TASKS):
            with open(ws.path("task-%d.out" % k)) as f:
                self.assertEqual(f.read(), "", "task %d said something" % k)
        names = [frame_name(k) for k in range(WALK_FRAMES)]
        self.assertEqual(listing(ws.path("frames")), names)
        for name in names:
            self.assertTrue(read(ws.path("frames", name)) == read(ws.path("whole", name)), name)


if __name__ == "__main__":
    unittest.main()
