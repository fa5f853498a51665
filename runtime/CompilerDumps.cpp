// The dumps of a compilation: the compiled layout (variable table, code,
// processes, locations, edges and expressions, for tools that inspect the
// compiler's output) and the debug dump of the layout tree and the code.

#include "runtime/Compiler.h"

#include "runtime/Process.h"
#include "runtime/Program.h"
#include "runtime/Symbol.h"
#include "runtime/System.h"
#include "runtime/VariableTable.h"

#include <iostream>
#include <string>

void Compiler::writeLayoutDump(std::ostream& out) {
    out << "layout\n"
           "#index:const:value\n"
           "#index:clock:nr:name\n"
           "#index:var:min:max:init:nr:name\n"
           "#index:meta:min:max:init:nr:name\n"
           "#index:cost\n"
           "#index:location:flags:name\n"
           "#index:static:min:max:name\n"
        << *variables << '\n';

    out << "instructions\n"
           "#address: opcode\n";
    program->disassemble(out) << '\n';

    out << "processes\n"
           "#index:initial:name\n";
    for (int i = 0; i < system->getProcessCount(); ++i) {
        out << i << ':';
        if (static_cast<std::size_t>(i) < initialLocationsDump.size()) {
            out << initialLocationsDump[static_cast<std::size_t>(i)];
        }
        out << ':' << system->getProcess(i)->getName() << '\n';
    }
    out << '\n';

    out << "locations\n"
           "#index:process:invariant\n"
        << locationsDump.str() << '\n';
    out << "edges\n"
           "#process:source:target:guard:sync:update\n"
        << edgesDump.str() << '\n';
    out << "expressions\n"
           "#address:reads:writes:text\n"
        << expressionsDump.str();
    out.flush();
}

void Compiler::writeDebugDump() {
    std::string indent;
    root->print(indent);
    std::cout << *variables << '\n';
    program->disassemble(std::cout) << '\n';
    std::cout.flush();
}
