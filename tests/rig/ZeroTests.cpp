// A GoogleTest program without a single test, so the runner can prove that such a program
// counts as a failure: a suite whose tests were all renamed away or never linked in must
// not pass as "0 passed, 0 failed". Its main is the shared test main.
