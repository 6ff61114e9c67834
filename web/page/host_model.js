// The host's side of the panel in the page: its variables (0 until set) and
// what its events do to them, from the panel's event table
// (host/simulation/panel_events.json, embedded when the page is built), as the gauge
// host's HostModel does.
(function (root, factory) {
  if (typeof module === 'object' && module.exports) module.exports = factory();
  else root.HostModel = factory();
})(this, function () {
  'use strict';

  class HostModel {
    constructor(table) {
      this.table = table;
      this.variables = new Map();
      this.history = [];
    }

    variable(id) { return this.variables.has(id) ? this.variables.get(id) : 0; }
    set(id, value) { this.variables.set(id, value); }

    toggle(event) { return this.table.toggles.find((t) => t.event === event); }
    lever(event) { return this.table.levers.find((l) => l.raise === event || l.lower === event); }

    eventName(event) {
      const t = this.toggle(event);
      if (t) return `${t.name} toggle`;
      const l = this.lever(event);
      if (l) return `${l.name} ${l.raise === event ? 'up' : 'down'}`;
      return '';
    }

    variableName(id) {
      for (const list of [this.table.toggles, this.table.levers, this.table.readings || []]) {
        const found = list.find((item) => item.variable === id);
        if (found) return found.name;
      }
      return '';
    }

    // Performs one fired event; an event the table does not know changes nothing.
    perform(event, value = 0) {
      const outcome = { event, value, known: false };
      const t = this.toggle(event);
      const l = t ? undefined : this.lever(event);
      if (t) {
        outcome.known = true;
        outcome.variable = t.variable;
        outcome.before = this.variable(t.variable);
        // Anything but 0 counts as on, so a stray value still toggles to off.
        outcome.after = outcome.before !== 0 ? 0 : 1;
      } else if (l) {
        outcome.known = true;
        outcome.variable = l.variable;
        outcome.before = this.variable(l.variable);
        const moved = outcome.before + (l.raise === event ? l.step : -l.step);
        outcome.after = Math.min(Math.max(moved, l.min), l.max);
      }
      if (outcome.known) this.set(outcome.variable, outcome.after);
      this.history.push(outcome);
      return outcome;
    }
  }

  return HostModel;
});
