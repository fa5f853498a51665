#ifndef KELM_XMLREADER_H
#define KELM_XMLREADER_H

#include "parser/ParserBuilder.h"

#include <libxml/xmlreader.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KELM {

// Reads a model document from memory and drives the builder: the document's
// structure becomes builder operations, every label text goes to the parser
// at the document path of its element. Faults of the structure throw
// std::runtime_error; faults of names and texts, a missing system element
// and a missing initial location are recorded through the builder.
// The reader loads nothing beyond the given text: no DTD, no external
// entity, no network access. Returns -1 when libxml2 makes no reader for
// the text, else 0. `buffer` is NUL-terminated; builder not null.
int readXmlSystemBuffer(const char *buffer, ParserBuilder *builder, bool newSyntax);

// The same over the named file (not null).
int readXmlSystemFile(const char *fileName, ParserBuilder *builder, bool newSyntax);

// One forward pass over libxml2's pull reader. One reader serves one
// document; the entry points above make and destroy it.
class XMLReader {
public:
    struct FreeTextReader {
        void operator()(xmlTextReaderPtr reader) const;
    };
    using TextReader = std::unique_ptr<xmlTextReader, FreeTextReader>;

    // Takes the libxml2 reader (not null) and reads the document's first
    // node; the builder stays the caller's.
    XMLReader(TextReader reader, ParserBuilder *builder, bool newSyntax);
    virtual ~XMLReader();

    XMLReader(const XMLReader &) = delete;
    XMLReader &operator=(const XMLReader &) = delete;

    // Reads the whole document and calls the builder's done.
    bool readDocument();

    // Code of an element name, -1 when it is not in the vocabulary.
    static int lookupTag(const char *name);

private:
    // One level of the path stack: the children met so far of one open
    // element. Only the current (last) child and the count of each
    // element kind are needed for paths.
    struct Level {
        int last = -1; // code of the current child, -1 before the first
        std::array<int, 17> count{};
    };

    // The reading steps answer whether their element was there.
    bool readDeclaration();
    bool readTemplate();
    std::string readName();
    bool readParameter();
    bool readLocation();
    bool readLocationLabel();
    bool readUrgent();
    bool readCommitted();
    bool readInit();
    bool readTransition();
    std::string readSource();
    std::string readTarget();
    bool readTransitionLabel();
    bool readInstantiation();
    bool readSystem();

    // Advances one node, keeping the path stack in step.
    void read();
    // Moves to the next element start and answers whether it is `code`;
    // with skipEmpty, empty elements of that kind are passed over.
    bool begin(int code, bool skipEmpty);
    // Code of the current element; throws for a name outside the vocabulary.
    int getTag();
    // Document path, up to and including the level whose current child is
    // `stop` (17: the full path of the current element).
    std::string getXPath(int stop) const;
    // The name of the location read before with that id.
    std::string resolveReference(const char *ref) const;
    // Parses a text at the full path of the current element.
    int parseLabel(const char *text, int startKind);
    // Records a text the reader did not compose as an error.
    void reportPlain(const char *text);
    // The text of the current node when it is a (non-blank) text node.
    const char *currentText();
    // source or target: the name of the location that its "ref" names.
    std::string readEnd(int code, const char *missing);

    TextReader reader;
    std::map<std::string, std::string> locationNames; // id to location name
    ParserBuilder *builder;
    bool newSyntax;
    std::vector<Level> pathStack;
};

} // namespace KELM

#endif
