/*
 * Keeps pipeline elements in order of adding and sends every broadcast, and finally the deletion,
 * from the last one added back to the first, so each call reaches the head before the rest.
 */
#include "verifier/ConnectableCollection.h"

#include "verifier/Connectable.h"

namespace pipeline {

ConnectableCollection::~ConnectableCollection() {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        delete *it;
}

void ConnectableCollection::add(Connectable *element) {
    // Skipping null here means every stored pointer can be called without a check.
    if (element != nullptr)
        elements.push_back(element);
}

void ConnectableCollection::init() {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        (*it)->init();
}

void ConnectableCollection::finish() {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        (*it)->finish();
}

void ConnectableCollection::setProperty(const char *key, void *value) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        (*it)->setProperty(key, value);
}

} // namespace pipeline
