// Crashes on purpose with an access violation, so the test rig can prove that a crash
// counts as a failure. It does not touch its error mode: the rig's own settings must be
// what turns the crash into a failing exit code.

int main() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
