#!/usr/bin/python3
"""Reads the Kavrel window as a screen reader does, through AT-SPI.
(Debian's own Python: pyatspi comes from the python3-pyatspi package.)

Usage: accessibility.py PID labels   checks that the text box and the comment
                                     box are named and labelled by "TEXT" and
                                     "Comment" and that the preview is named
       accessibility.py PID preview  prints the preview's description
Exit status 1, with the reason on standard error, when a check fails or the
program's window is not (yet) on the accessibility bus."""
import sys

import pyatspi

PREVIEW_NAME = "QR Code preview"


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    sys.exit("no application with process %d on the accessibility bus" % pid)


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def targets(node, relation):
    found = []
    for rel in node.getRelationSet():
        if rel.getRelationType() == relation:
            found += [rel.getTarget(i) for i in range(rel.getNTargets())]
    return found


def one(nodes, what):
    if len(nodes) != 1:
        sys.exit("%d %s, not one" % (len(nodes), what))
    return nodes[0]


def check_labels(app):
    nodes = list(descendants(app))
    for caption in ("TEXT", "Comment"):
        box = one([n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and n.name == caption],
                  "text boxes named %r" % caption)
        labels = targets(box, pyatspi.RELATION_LABELLED_BY)
        if [label.name for label in labels] != [caption]:
            sys.exit("the box %r is labelled by %r" % (caption, [label.name for label in labels]))
        label = labels[0]
        if label.getRole() != pyatspi.ROLE_LABEL:
            sys.exit("the box %r is labelled by a %s" % (caption, label.getRoleName()))
        if [t.name for t in targets(label, pyatspi.RELATION_LABEL_FOR)] != [caption]:
            sys.exit("the label %r does not name its box" % caption)
        if not box.getState().contains(pyatspi.STATE_EDITABLE):
            sys.exit("the box %r is not editable" % caption)
    one([n for n in nodes if n.name == PREVIEW_NAME], "objects named %r" % PREVIEW_NAME)


def preview_description(app):
    return one([n for n in descendants(app) if n.name == PREVIEW_NAME], "previews").description


def main():
    pid, command = int(sys.argv[1]), sys.argv[2]
    app = application(pid)
    if command == "labels":
        check_labels(app)
    elif command == "preview":
        print(preview_description(app))
    else:
        sys.exit("unknown command %r" % command)


if __name__ == "__main__":
    main()
