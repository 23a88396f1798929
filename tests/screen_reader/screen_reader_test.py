#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole fortune told from the keyboard and heard the way a screen reader
hears it: Zoravin runs on a private X screen with a window manager, its
accessibility bridge talks to a private AT-SPI bus, and this test listens to
the events there while it presses keys. Each step checks what the focus event
names and what is announced.

Usage: screen_reader_test.py PROGRAM [--verbose]
Exits 77 (a skip for CTest) when a tool it needs is not installed."""

import os
import re
import subprocess
import sys
import time

# The helpers beside this script, imported without leaving compiled copies in
# the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import SKIP, Desktop, Failure, Skip, require_tools  # noqa: E402
from listener import Listener, keys, type_text  # noqa: E402

PLACES = ("Карта гадающего", "Минувшее", "Только что минувшее", "Скоро грядущее",
          "Не скоро грядущее", "На сердце")
FACE_DOWN = "карта рубашкой вверх"
# A card's name: the place, then the card or that it lies face down.
CARD_NAME = re.compile(r"^(%s): (.+)$" % "|".join(map(re.escape, PLACES)))
CARD_WORD = re.compile(
    r"^(шестёрка|семёрка|восьмёрка|девятка|десятка|валет|дама|король|туз) "
    r"(пик|треф|бубен|червей)$")


def expect(condition, message):
    if not condition:
        raise Failure(message)


def card_of(name):
    """The card a card place's name gives, or None where it is face down."""
    match = CARD_NAME.match(name)
    expect(match is not None, "«%s» is not the name of a card place" % name)
    card = match.group(2)
    if card == FACE_DOWN:
        return None
    expect(CARD_WORD.match(card), "«%s» does not name a card" % name)
    return card


def find_all(accessible, test, depth=0):
    found = []
    if accessible is None or depth > 30:
        return found
    try:
        if test(accessible):
            found.append(accessible)
        count = accessible.get_child_count()
    except Exception:
        return found
    for index in range(count):
        found.extend(find_all(accessible.get_child_at_index(index), test, depth + 1))
    return found


def program_on(atspi):
    desktop = atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_name() == "Zoravin":
            return application
    return None


def role(accessible):
    return accessible.get_role_name()


def tell_fortune(atspi, listener, env):
    say = listener.focus_named

    def press(*names):
        keys(env, *names)

    # The frame opens with the keyboard on the tool bar's first button.
    say("Новый расклад", "the tool bar at start")

    # Расклад → Новый → the first querent, all by keyboard.
    # Held as a person holds it: the letter comes well after Alt is down.
    subprocess.run(["xdotool", "keydown", "Alt_L", "sleep", "0.2", "key", "Cyrillic_er",
                    "sleep", "0.2", "keyup", "Alt_L"], env=env, check=True, timeout=30)
    say("Расклад", "the fortune menu")
    say("Новый", "the first item of the fortune menu")
    press("Right")
    querent = listener.next_focus("the first querent in the menu")
    expect(querent.role == "menu item" and querent.name == "Дама червей",
           "the first querent is %s" % querent)
    press("Return")
    prompt = say("Пожалуйста, введите Ваше имя", "the name prompt", passing=["Новый расклад"])
    # The prompt says whom the fortune is for, and why Enter without a name waits.
    expect(prompt.description == "Расклад для: Дама червей",
           "the name prompt says «%s» of the querent" % prompt.description)
    start = listener.mark()
    press("Return")
    refused = notice_heard(listener, "the empty name refused", start)
    expect(refused.name == "Введите имя: расклад без имени не начать.",
           "Enter without a name says %s" % refused)
    type_text(env, "Анна")
    dealt_from = listener.mark()
    press("Return")

    # The new layout window gives the table the keyboard at the querent's card
    # while the deal has only begun: the cards not dealt yet lie face down.
    first = listener.next_focus("the new fortune")
    while first.name == "Новый расклад":  # the frame's focus, before the new window takes it
        first = listener.next_focus("the new fortune")
    # The querent's card may still lie face down when the window takes the
    # keyboard; then the card says so, and its name changes as it turns over.
    expect(first.name in ("Карта гадающего: дама червей", "Карта гадающего: карта рубашкой вверх"),
           "the new fortune's focus event names %s, not the querent's card" % first)
    listener.wait_until("the querent's card face up",
                        lambda: first.source.get_name() == "Карта гадающего: дама червей")
    table = first.source.get_parent()
    names = [child.get_name() for child in find_all(
        table, lambda a: CARD_NAME.match(a.get_name() or "") is not None)]
    expect(len(names) == 24, "the table shows %d cards, not 24: %s" % (len(names), names))
    # What the cards said as they appeared and while the deal went on counts
    # too: a slow machine may have dealt most of them by now.
    names += [heard.name for heard in listener.heard[dealt_from:]
              if CARD_NAME.match(heard.name) and heard.kind != "object:state-changed:focused"]
    cards = [card_of(name) for name in names]
    expect(None in cards, "no card lay face down as the deal began: %s" % names)

    # The end of the deal is announced, and every card has its name from then on.
    notice = listener.wait_for(
        "the end of the deal announced",
        lambda heard: heard.kind == "object:state-changed:showing" and heard.detail == 1
        and heard.role == "notification")
    expect(notice.name == "Карты разложены: прошлое", "the end of the deal says %s" % notice)
    # Inside the status bar, where screen readers look for a program's notices.
    status = notice.source.get_parent()
    expect(role(status) == "status bar", "the notice lies in %s" % role(status))
    # Read out, the status bar gives the number itself, and neither it nor the
    # tool bar says its role twice.
    shown = [label.get_name() for label in find_all(status, lambda a: role(a) == "label")]
    expect(any(re.match("^Расклад № [0-9\u00a0]+$", name) for name in shown),
           "the status bar reads %s, not the layout's number" % shown)
    # (Its name is the message it shows.)
    expect(status.get_name() != "Строка состояния", "the status bar says its role as its name")
    bars = [bar.get_name() for bar in find_all(program_on(atspi), lambda a: role(a) == "tool bar")]
    expect("Панель инструментов" not in bars, "the tool bar is called %s" % bars)
    for child in find_all(table, lambda a: CARD_NAME.match(a.get_name() or "") is not None):
        expect(card_of(child.get_name()) is not None,
               "«%s» is face down after the deal" % child.get_name())

    # The time buttons: Tab leaves the table for them; the arrows choose the time
    # shown, which is announced.
    press("Tab")
    past = say("Прошлое", "Tab from the table")
    expect(past.role == "radio button", "the time buttons are %s" % past)
    for key, time_name, notice_name in (("Right", "Настоящее", "Показано настоящее"),
                                        ("Left", "Прошлое", "Показано прошлое")):
        start = listener.mark()
        press(key)
        say(time_name, "%s among the time buttons" % key)
        end = listener.mark()
        # Announced as the focus moves, just before or after the focus event.
        notice = listener.wait_for(
            "the time shown announced",
            lambda heard: heard.kind == "object:state-changed:showing" and heard.detail == 1
            and heard.role == "notification", since=start)
        expect(notice.name == notice_name, "choosing %s says %s" % (time_name, notice))
        listener.seen = max(listener.seen, end)

    # Back into the table: the very first focus event names the card.
    press("Tab")
    say("Карта гадающего: дама червей", "the first Tab into the table")
    # Round the table by where the cards lie, ending in the near past.
    visited = set()
    for key in ("Left", "Left", "Home", "Up", "Down", "Down", "Right"):
        press(key)
        heard = listener.next_focus("a card after " + key)
        expect(card_of(heard.name) is not None, "%s gave the focus to %s" % (key, heard))
        expect(heard.role == ("image" if heard.name.startswith(PLACES[0]) else "push button"),
               "the card %s has the wrong role" % heard)
        visited.add(heard.name)
    expect(len(visited) == 6, "the arrows visited only %s" % visited)
    place = CARD_NAME.match(heard.name).group(1)
    expect(place == "Только что минувшее", "the arrows ended on %s" % heard)

    # Enter opens the chooser on the card it would replace: the first focus
    # event names that card, in the list of the cards to choose from.
    press("Return")
    current = listener.next_focus("the chooser's current row")
    expect(current.name == heard.name.split(": ", 1)[1],
           "the chooser opens on %s, not on the card of %s" % (current, heard))
    expect(current.source.get_parent().get_name() == "Доступные карты",
           "the chooser's row lies in %s" % current.source.get_parent().get_name())
    # The chooser says which card it replaces, in its place.
    told = [label.get_name() for label in find_all(top_window(current.source),
                                                   lambda a: role(a) == "label")]
    replacing = "Заменить: %s, место " % CARD_NAME.match(heard.name).group(1)
    expect(any(name.startswith(replacing) and name.endswith(" — " + current.name)
               for name in told), "the chooser says %s, not which card it replaces" % told)
    press("Down")
    chosen = listener.next_focus("the chooser's next row")
    while chosen.name == "Доступные карты":  # the list itself, once it has the keyboard
        chosen = listener.next_focus("the chooser's next row")
    expect(CARD_WORD.match(chosen.name) and chosen.name != current.name,
           "the next row is %s" % chosen)
    press("Return")
    back = listener.next_focus("the card after the chooser")
    expect(back.source is not None and CARD_NAME.match(back.name).group(1) == place,
           "the chooser gave the focus back to %s" % back)
    expected = "%s: %s" % (place, chosen.name)
    listener.wait_until("the card named «%s»" % expected,
                        lambda: back.source.get_name() == expected)

    # Another time chosen from the keyboard says the card the keyboard is on.
    for key, time_name in (("alt+2", "настоящее"), ("alt+1", "прошлое")):
        start = listener.mark()
        press(key)
        shown = notice_heard(listener, "the time chosen by %s" % key, start)
        expect(shown.name.startswith("Показано %s. %s: " % (time_name, place))
               and card_of(shown.name.split(". ", 1)[1]) is not None,
               "%s says %s, not the card now shown" % (key, shown))
    expect(shown.name == "Показано прошлое. " + expected, "back in the past: %s" % shown)

    # Saved from the keyboard, the fortune says where it went.
    start = listener.mark()
    press("ctrl+s")
    # The dialog's side bar may hold the focus for a moment on the way: Return
    # saves only once the file name has it.
    listener.wait_for("the save dialog's file name",
                      lambda heard: heard.is_focus() and heard.name == "Имя файла:")
    # On a loaded machine the window manager hands the dialog the keyboard late.
    listener.wait_until("the save dialog to have the keyboard",
                        lambda: focused_window_name(env) == "Сохранить как")
    press("Return")
    saved = notice_heard(listener, "the fortune saved", start)
    expect(saved.name.startswith("Сохранено: ") and saved.name.endswith(".crd"),
           "saving says %s" % saved)
    listener.wait_for("the card after saving",
                      lambda heard: heard.is_focus() and heard.name == expected)

    # F9: the reading, its texts read by line with a caret under their headings.
    press("F9")
    box = say("На сердце у гадающего", "the interpretation's first text")
    expect(box.role == "text", "the first text is %s" % box)
    states = box.source.get_state_set()
    expect(states.contains(atspi.StateType.READ_ONLY) or
           not states.contains(atspi.StateType.EDITABLE), "the reading can be edited")
    text = atspi.Text
    content = text.get_text(box.source, 0, -1)
    expect(len(content) > 20, "the reading says only «%s»" % content)
    start = text.get_caret_offset(box.source)
    press("Down")
    listener.wait_until("the caret to move down a line",
                        lambda: text.get_caret_offset(box.source) > start)
    window = box.source
    while window is not None and role(window) != "dialog":
        window = window.get_parent()
    expect(window is not None, "the reading is not in a dialog")
    headings = sorted(h.get_name() for h in find_all(window, lambda a: role(a) == "heading"))
    expect(headings == sorted(["На сердце у гадающего", "Минувшее", "Только что минувшее",
                               "Скоро грядущее", "Не скоро грядущее", "Итог",
                               "Итог гадания"]),
           "the reading's headings are %s" % headings)
    texts = [t.get_name() for t in find_all(window, lambda a: role(a) == "text")]
    expect("Итог" in texts and "Итог гадания" in texts,
           "the reading's texts are called %s" % texts)
    press("Tab")
    say("Минувшее", "the second text of the reading")
    press("Escape")
    back = listener.next_focus("the table after the reading")
    expect(back.name == expected, "closing the reading gave the focus to %s" % back)

    # Ctrl+J: the journal, where the fortune just told is the first row. The
    # keyboard lands in it, and each control says what it is.
    press("ctrl+j")
    row = listener.next_focus("the journal")
    while row.name in ("Расклады дневника", expected):  # the table itself, the frame's last card
        row = listener.next_focus("the journal's first row")
    expect(row.source is not None and role(row.source.get_parent()) == "table"
           and row.source.get_parent().get_name() == "Расклады дневника",
           "the journal's focus is on %s, not a row of its table" % row)
    # Keys go where the window manager puts the keyboard; it may hand it to
    # the new window a moment after the window names its row.
    listener.wait_until("the journal window to have the keyboard",
                        lambda: focused_window_name(env) == "Дневник раскладов")
    press("Tab")
    note = listener.next_focus("the journal's note")
    while note.name == "Расклады дневника" or note.source.get_parent() == row.source.get_parent():
        note = listener.next_focus("the journal's note")
    expect(note.name == "Заметка", "Tab in the journal reaches %s, not the note" % note)
    return expected


def top_window(accessible):
    """The window an object lies in: the application's child that holds it."""
    try:
        while accessible is not None:
            parent = accessible.get_parent()
            if parent is None or role(parent) == "application":
                return accessible
            accessible = parent
    except Exception:  # an object gone by now lies in no window
        pass
    return None


def notice_heard(listener, what, start):
    return listener.wait_for(
        what, lambda heard: heard.kind == "object:state-changed:showing" and heard.detail == 1
        and heard.role == "notification", since=start)


def use_journal(atspi, listener, env, card):
    """The journal as a screen reader's user meets it, from its note on."""
    press = lambda *names: keys(env, *names)  # noqa: E731
    note = listener.heard[listener.seen - 1]
    window = top_window(note.source)
    expect(role(window) == "frame" and window.get_name() == "Дневник раскладов",
           "the journal is a %s called «%s», not a window" % (role(window), window.get_name()))

    # The marks: one named group, entered at the mark chosen.
    press("Tab")
    mark = listener.next_focus("the journal's marks")
    expect(mark.role == "radio button" and mark.name == "без отметки",
           "Tab from the note reaches %s, not the chosen mark" % mark)
    expect(mark.source.get_parent().get_name() == "Отметка",
           "the marks lie in «%s»" % mark.source.get_parent().get_name())

    # The search field speaks, and so does what it finds.
    for _ in range(8):
        press("Tab")
        field = listener.next_focus("the journal's search field")
        if field.name == "Поиск":
            break
    expect(field.name == "Поиск" and field.role == "text",
           "Tab never reached the search field: %s" % field)
    start = listener.mark()
    type_text(env, "Анна")
    found = notice_heard(listener, "what the search found", start)
    expect(found.name == "Найдено раскладов: 1", "the search says %s" % found)

    # The statistics: each chart is a chart that says what it shows; Escape
    # closes them, back to the journal.
    subprocess.run(["xdotool", "keydown", "Alt_L", "sleep", "0.2", "key", "Cyrillic_es",
                    "sleep", "0.2", "keyup", "Alt_L"], env=env, check=True, timeout=30)
    say = listener.focus_named
    say("Имя", "the statistics' name field", passing=["Статистика..."])
    listener.wait_until("the statistics to have the keyboard",
                        lambda: focused_window_name(env).startswith("Дневник: статистика"))
    press("Tab")
    say("Карты", "the statistics' first tab")
    press("Tab")
    chart = say("Как часто выпадала каждая карта", "the first chart")
    expect(chart.role == "chart", "the first chart is a %s" % chart.role)
    expect(chart.description.startswith("Карта (столбцов: ") and "Больше всего: " in chart.description,
           "the chart describes itself as «%s»" % chart.description)
    press("Escape")
    say("Поиск", "the journal after the statistics", passing=["Статистика..."])
    listener.wait_until("the journal to have the keyboard again",
                        lambda: focused_window_name(env) == "Дневник раскладов")

    # Escape closes the journal; a card changed afterwards is heard as the
    # card, never as a row of the hidden journal.
    press("Escape")
    back = listener.next_focus("the frame after the journal")
    expect(top_window(back.source) != window, "Escape left the focus in the journal: %s" % back)
    listener.wait_until("the frame to have the keyboard",
                        lambda: focused_window_name(env) != "Дневник раскладов")
    start = listener.mark()
    listener.wait_until("the card to have the focus", lambda: CARD_NAME.match(
        back.source.get_name() or "") is not None)
    press("Return")
    listener.next_focus("the chooser")
    press("Down", "Return")
    changed = listener.wait_for(
        "the card changed", lambda heard: heard.is_focus() and CARD_NAME.match(heard.name))
    listener.pump(1.0)
    for heard in listener.heard[start:]:
        expect(heard.name != "Расклады дневника" and not (
            heard.source is not None and heard.is_focus() and top_window(heard.source) == window),
            "the closed journal spoke: %s" % heard)

    # Opened again, it names its row; Enter opens the fortune, which is said,
    # and the keyboard comes to it in the frame.
    press("ctrl+j")
    row = listener.next_focus("the journal opened again")
    while row.name == "Расклады дневника" or CARD_NAME.match(row.name):
        row = listener.next_focus("the journal's row")
    expect(role(row.source.get_parent()) == "table",
           "the journal opens again on %s, not on a row" % row)
    listener.wait_until("the journal window to have the keyboard",
                        lambda: focused_window_name(env) == "Дневник раскладов")
    start = listener.mark()
    press("Return")
    opened = notice_heard(listener, "the fortune opened from the journal", start)
    expect(opened.name.startswith("Открыт расклад из дневника: Анна"),
           "opening from the journal says %s" % opened)
    # The keyboard rests on a card of it, not on the window around the cards.
    listener.wait_until("the frame to have the keyboard again",
                        lambda: focused_window_name(env) != "Дневник раскладов")
    listener.pump(1.0)
    last_focus = [heard for heard in listener.heard[start:] if heard.is_focus()][-1]
    expect(CARD_NAME.match(last_focus.name) is not None,
           "the fortune opened from the journal leaves the focus on %s" % last_focus)
    listener.seen = listener.mark()
    del changed, card


def close_window(listener, env):
    """Ctrl+W on the fortune opened from the journal leaves the keyboard on the
    fortune told before it, never nowhere."""
    keys(env, "ctrl+w")
    back = listener.wait_for("the focus after Ctrl+W",
                             lambda heard: heard.is_focus() and heard.name != "")
    expect(CARD_NAME.match(back.name) is not None,
           "Ctrl+W gave the focus to %s, not to the next window's card" % back)


def focused_window_name(env):
    found = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=env,
                           capture_output=True, text=True, timeout=30)
    return found.stdout.strip()


def wait_for_file(path, timeout):
    deadline = time.monotonic() + timeout
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + path)
        time.sleep(0.05)


def main():
    arguments = [argument for argument in sys.argv[1:] if argument != "--verbose"]
    verbose = "--verbose" in sys.argv[1:]
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    program = os.path.abspath(arguments[0])
    try:
        atspi, glib = require_tools()
    except Skip as reason:
        print("SKIP:", reason)
        return SKIP

    with Desktop() as desktop:
        # This process is a screen reader on the test's own desktop.
        os.environ.clear()
        os.environ.update(desktop.env)
        # A Russian keyboard, as the program's users type with.
        subprocess.run(["setxkbmap", "-layout", "ru"], env=desktop.env, check=True, timeout=30)
        # The window manager gives new windows the keyboard, as on a user's
        # desktop; the program starts once it manages the screen.
        ready = os.path.join(desktop.env["XDG_RUNTIME_DIR"], "window-manager-ready")
        desktop.start(["openbox", "--sm-disable", "--startup", "touch " + ready],
                      log_name="openbox.log")
        wait_for_file(ready, 30)
        atspi.init()
        program_process = desktop.start(
            [program],
            extra_env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
        listener = Listener(atspi, glib, program_process, verbose)
        try:
            listener.wait_until(
                "the program on the accessibility bus", lambda: program_on(atspi), timeout=60)
            card = tell_fortune(atspi, listener, desktop.env)
            use_journal(atspi, listener, desktop.env, card)
            close_window(listener, desktop.env)
        except Failure as failure:
            print("FAIL:", failure, file=sys.stderr)
            print("--- the program printed:\n" + desktop.log(), file=sys.stderr)
            return 1
        finally:
            listener.close()
    print("PASS: a whole fortune and the journal heard")
    return 0


if __name__ == "__main__":
    sys.exit(main())
