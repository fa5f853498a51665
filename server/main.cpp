// The server's entry: speaks the line protocol on standard input and output.

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "server/CommandLoop.h"
#include "server/ServerState.h"

int main()
{
    std::atexit(releaseModelCheckerAtExit);
    srand48(long(std::time(nullptr)));
    return runServer(stdin, std::cout);
}
