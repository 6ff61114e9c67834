// The panel page: every gauge of the embedded panel data on its canvas, the
// host model they share, sliders for the variables only the simulation
// sets, and the list of every event fired.
(function () {
  'use strict';
  const data = window.PANEL_DATA;
  const host = new HostModel(data.events);
  const views = [];
  const redrawers = [];
  const $ = (tag, attributes = {}, ...children) => {
    const node = document.createElement(tag);
    for (const [k, v] of Object.entries(attributes)) {
      if (k === 'class') node.className = v;
      else if (k === 'text') node.textContent = v;
      else node.setAttribute(k, v);
    }
    node.append(...children);
    return node;
  };
  const number = (v) => (Number.isInteger(v) ? String(v) : String(Number(v.toPrecision(6))));
  let zoom = 1;

  function redraw() {
    for (const r of redrawers) r();
  }

  // ---- The event list ----------------------------------------------------
  const eventList = document.getElementById('events');
  let fired = 0;
  function logEvents(view, result) {
    for (const e of result.events) {
      fired += 1;
      const name = host.eventName(e.event);
      const what = e.known
        ? `variable ${e.variable} ${number(e.before)} \u2192 ${number(e.after)}`
        : 'unknown to the host, nothing changed';
      const item = $('li', { 'data-event': String(e.event) },
        $('span', { class: 'count', text: `#${fired}` }),
        $('span', { class: 'event-id', text: String(e.event) }),
        $('span', { class: 'event-name', text: name || '(no name)' }),
        $('span', { class: 'event-what', text: `${what} \u00b7 ${view.name}` }));
      eventList.prepend(item);
    }
    document.getElementById('event-count').textContent = String(fired);
  }

  // ---- One gauge card ----------------------------------------------------
  function gaugeCard(view) {
    const canvas = $('canvas', { class: 'gauge', id: `gauge-${view.name}`, 'data-gauge': view.name });
    const overlay = $('canvas', { class: 'outline', 'aria-hidden': 'true' });
    const stage = $('div', { class: 'stage' }, canvas, overlay);
    const card = $('figure', { class: 'card', id: `card-${view.name}` }, stage,
      $('figcaption', {}, $('b', { text: view.model.tooltip || view.name }), $('span', { class: 'file', text: view.data.file })));
    let outlined = false;
    const size = () => {
      for (const c of [canvas, overlay]) {
        c.style.width = `${view.width * zoom}px`;
        c.style.height = `${view.height * zoom}px`;
      }
      overlay.hidden = !outlined;
      if (outlined) view.drawOutlines(overlay, zoom);
    };
    redrawers.push(() => { view.draw(canvas); size(); });

    if (view.areas.length > 0) {
      const toggle = $('button', { type: 'button', class: 'outline-toggle', 'aria-pressed': 'false', text: 'Show click areas' });
      toggle.addEventListener('click', () => {
        outlined = !outlined;
        toggle.setAttribute('aria-pressed', String(outlined));
        toggle.textContent = outlined ? 'Hide click areas' : 'Show click areas';
        size();
      });
      card.querySelector('figcaption').append(toggle);
    }

    const at = (event) => {
      const box = canvas.getBoundingClientRect();
      return { x: Math.floor((event.clientX - box.left) / zoom), y: Math.floor((event.clientY - box.top) / zoom) };
    };
    const tip = document.getElementById('tooltip');
    canvas.addEventListener('mousemove', (event) => {
      const p = at(event);
      canvas.style.cursor = view.cssCursor(p.x, p.y);
      tip.textContent = view.hover(p.x, p.y).tooltip;
      tip.hidden = !tip.textContent;
      tip.style.left = `${event.pageX + 14}px`;
      tip.style.top = `${event.pageY + 16}px`;
    });
    canvas.addEventListener('mouseleave', () => { tip.hidden = true; });

    // A press is one left click; held down, areas that answer the held
    // button fire again and again, as the host repeats it.
    let repeat = null;
    const stop = () => { clearTimeout(repeat); clearInterval(repeat); repeat = null; };
    const act = (p, action) => {
      const result = view.click(p.x, p.y, action);
      if (result.events.length) { logEvents(view, result); redraw(); }
      return result;
    };
    canvas.addEventListener('mousedown', (event) => {
      if (event.button !== 0) return;
      event.preventDefault();
      const p = at(event);
      act(p, data.interface.mouse_actions.left);
      stop();
      repeat = setTimeout(() => { repeat = setInterval(() => act(p, data.interface.mouse_actions.repeat), 120); }, 450);
    });
    for (const name of ['mouseup', 'mouseleave']) canvas.addEventListener(name, stop);
    return card;
  }

  // ---- Sliders for what the simulation sets (engine speed, fuel) ---------
  function range(view) {
    const needles = view.order.filter((e) => e.kind === 'needle' && e.needle_map.length > 0);
    return needles.map((e) => {
      const values = e.needle_map.map((p) => p.value);
      let low = Math.min(...values), high = Math.max(...values);
      const limit = view.limits.get(`${view.order.indexOf(e)}/value`);
      // Where the module limits the value, the slider reaches past the
      // limits by half the scale, to show the needle held at them.
      if (limit && (limit.low !== null || limit.high !== null)) {
        const span = high - low;
        low -= span / 2;
        high += span / 2;
      }
      const step = Math.pow(10, Math.floor(Math.log10(Math.max(high - low, 1e-9) / 100)));
      const limited = !!limit && (limit.low !== null || limit.high !== null);
      return { variable: e.variable.id, low, high, step, limited, limit };
    });
  }

  function variableSlider(slider) {
    const name = host.variableName(slider.variable);
    const reading = (data.events.readings || []).find((r) => r.variable === slider.variable);
    const input = $('input', { type: 'range', min: String(slider.low), max: String(slider.high), step: String(slider.step),
                               value: String(host.variable(slider.variable)), 'data-variable': String(slider.variable),
                               'aria-label': name || `variable ${slider.variable}` });
    const shown = $('output', { 'data-variable': String(slider.variable), text: number(host.variable(slider.variable)) });
    input.addEventListener('input', () => {
      host.set(slider.variable, Number(input.value));
      redraw();
    });
    redrawers.push(() => {
      const v = host.variable(slider.variable);
      if (Number(input.value) !== v) input.value = String(v);
      shown.textContent = number(v);
    });
    return $('label', { class: 'slider' },
      $('span', { class: 'slider-name', text: `${name || 'variable ' + slider.variable} (${slider.variable})` }),
      input,
      $('span', { class: 'slider-value' }, shown, reading && reading.unit ? ` ${reading.unit}` : ''),
      slider.limited ? $('span', { class: 'hint', text: `the gauge holds it to ${slider.limit.low === null ? '\u2026' : number(slider.limit.low)}\u2026${slider.limit.high === null ? '' : number(slider.limit.high)}` }) : '');
  }

  // ---- The host's variables ----------------------------------------------
  function variableTable() {
    const ids = [];
    for (const v of views) for (const id of v.variablesRead()) if (!ids.includes(id)) ids.push(id);
    const body = $('tbody');
    for (const id of ids) {
      const value = $('td', { class: 'value', 'data-variable': String(id) });
      body.append($('tr', {}, $('td', { text: String(id) }), $('td', { text: host.variableName(id) || '\u2014' }), value));
      redrawers.push(() => { value.textContent = number(host.variable(id)); });
    }
    return $('table', { class: 'variables' },
      $('thead', {}, $('tr', {}, $('th', { text: 'Variable' }), $('th', { text: 'Host meaning' }), $('th', { text: 'Value' }))), body);
  }

  // ---- The page -----------------------------------------------------------
  function group(title, id, cards) {
    if (cards.length === 0) return null;
    return $('section', { class: 'group', id }, $('h2', { text: title }), $('div', { class: 'row' }, ...cards));
  }

  async function build() {
    const panel = document.getElementById('panel');
    const status = document.getElementById('status');
    const problems = [];
    for (const gauge of data.gauges) {
      const view = new GaugeView(gauge, data.interface, host);
      try {
        await view.load();
        views.push(view);
      } catch (error) {
        problems.push({ file: gauge.file, error: error.message });
      }
    }
    problems.push(...data.failed);

    const kinds = (v) => new Set(v.order.map((e) => e.kind));
    const switches = views.filter((v) => kinds(v).has('icon'));
    const levers = views.filter((v) => !kinds(v).has('icon') && kinds(v).has('slider'));
    const instruments = views.filter((v) => !kinds(v).has('icon') && !kinds(v).has('slider') && kinds(v).has('needle'));
    const others = views.filter((v) => !switches.includes(v) && !levers.includes(v) && !instruments.includes(v));

    const instrumentCard = (v) => {
      const card = gaugeCard(v);
      card.append(...range(v).map(variableSlider));
      return card;
    };
    const leverCard = (v) => {
      const card = gaugeCard(v);
      const readouts = v.variablesRead().map((id) => {
        const lever = data.events.levers.find((l) => l.variable === id);
        const value = $('output', { 'data-variable': String(id) });
        redrawers.push(() => { value.textContent = number(host.variable(id)); });
        return $('li', {}, $('span', { text: `${host.variableName(id) || 'variable ' + id} (${id}) ` }), value,
          lever ? $('span', { class: 'hint', text: ` of ${number(lever.min)}\u2026${number(lever.max)}, step ${number(lever.step)}` }) : '');
      });
      card.append($('ul', { class: 'readouts' }, ...readouts));
      return card;
    };
    for (const section of [
      group('Switches', 'switches', switches.map(gaugeCard)),
      group('Throttle control unit', 'levers', levers.map(leverCard)),
      group('Instruments', 'instruments', instruments.map(instrumentCard)),
      group('Other gauges', 'others', others.map(gaugeCard)),
    ]) if (section) panel.append(section);

    document.getElementById('variables').append(variableTable());
    if (problems.length) {
      const list = document.getElementById('problems');
      list.hidden = false;
      list.append($('h2', { text: 'Modules the page could not show' }),
        $('ul', {}, ...problems.map((p) => $('li', {}, $('b', { text: p.file }), `: ${p.error}`))));
    }
    status.textContent = data.gauges.length + data.failed.length === 0
      ? 'No gauge modules were found: build them first (make).'
      : `${views.length} gauge(s)` + (problems.length ? `, ${problems.length} could not be shown` : '');
    redraw();
  }

  document.getElementById('zoom').addEventListener('change', (event) => {
    zoom = Number(event.target.value);
    redraw();
  });

  // For tests and for the console: the page's state, and a way to set it.
  window.panel = {
    host,
    views,
    setVariables(values) {
      for (const [id, v] of Object.entries(values)) host.set(Number(id), v);
      redraw();
    },
    ready: build().then(() => { document.body.dataset.ready = 'true'; }),
  };
})();
