// One gauge on the page: drawn on its canvas by the gauge host's rules from
// the module's own records and pictures, and driven by the mouse as the host
// drives it (click areas in list order, their mouse flags, their events).
(function (root) {
  'use strict';
  const Rules = root.DrawingRules;

  function loadPicture(bitmap) {
    const image = new Image();
    image.src = bitmap.src;
    return image.decode().then(() => image);
  }

  class GaugeView {
    // `gauge` is one entry of the embedded panel data, `values` the module
    // interface's values from it (mouse actions, cursor codes); `host` the
    // page's HostModel.
    constructor(gauge, values, host) {
      this.data = gauge;
      this.values = values;
      this.host = host;
      this.model = gauge.describe.gauge;
      this.name = this.model.name;
      this.order = Rules.drawingOrder(this.model.root);
      this.areas = this.model.mouse_areas.filter((a) => a.kind === 'click_area');
      this.limits = new Map(gauge.limits.map((l) => [`${l.element}/${l.axis}`, l]));
      this.pictures = new Map();
    }

    async load() {
      const entries = Object.entries(this.data.bitmaps);
      const images = await Promise.all(entries.map(([, b]) => loadPicture(b)));
      entries.forEach(([key], i) => this.pictures.set(key, images[i]));
      const root = this.picture(this.model.root.bitmap_id, true);
      this.width = root.width;
      this.height = root.height;
    }

    picture(id, isRoot = false) {
      const key = isRoot ? `${id}-root` : String(id);
      const image = this.pictures.get(key);
      if (!image) throw new Error(`${this.data.file}: bitmap ${id} is missing`);
      return image;
    }

    // What the element's value callback returns for the host's variable: the
    // value handed on, held to the limits the module's callback showed.
    value(element, axis) {
      const index = this.order.indexOf(element);
      const limit = this.limits.get(`${index}/${axis}`);
      if (!limit) throw new Error(`${this.data.file}: element ${index} has no value callback`);
      const variable = axis === 'vertical' ? element.vertical_variable : (element.variable || element.horizontal_variable);
      let v = this.host.variable(variable.id);
      if (limit.low !== null) v = Math.max(v, limit.low);
      if (limit.high !== null) v = Math.min(v, limit.high);
      return v;
    }

    // Variables the elements read, in drawing order, each once.
    variablesRead() {
      const ids = [];
      for (const e of this.order) {
        const v = e.kind === 'slider' ? e.vertical_variable : e.variable;
        if (v && !ids.includes(v.id)) ids.push(v.id);
      }
      return ids;
    }

    draw(canvas) {
      canvas.width = this.width;
      canvas.height = this.height;
      const ctx = canvas.getContext('2d', { willReadFrequently: true });
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'low';
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, this.width, this.height);
      const topLeft = (e) => ({ x: e.position[0] - e.reference[0], y: e.position[1] - e.reference[1] });
      // The root is opaque; every other picture has its black made see-through.
      const r = topLeft(this.model.root);
      ctx.drawImage(this.picture(this.model.root.bitmap_id, true), r.x, r.y);
      for (const e of this.order.slice(1)) {
        const at = topLeft(e);
        if (e.kind === 'static_image') {
          ctx.drawImage(this.picture(e.bitmap_id), at.x, at.y);
        } else if (e.kind === 'icon') {
          const index = Rules.iconPictureIndex(this.value(e, 'value'), e.picture_count);
          ctx.drawImage(this.picture(e.bitmap_id + index), at.x, at.y);
        } else if (e.kind === 'slider') {
          const dx = Rules.sliderShift(this.value(e, 'horizontal'), e.horizontal_scale);
          const dy = Rules.sliderShift(this.value(e, 'vertical'), e.vertical_scale);
          ctx.drawImage(this.picture(e.bitmap_id), at.x + dx, at.y + dy);
        } else if (e.kind === 'needle') {
          const pivot = { x: e.position[0], y: e.position[1] };
          const direction = Rules.needleDirection(e.needle_map, pivot, this.value(e, 'value'));
          // Pixel centres meet: the pivot pixel's centre turns about the
          // centre of the canvas pixel at the element's position.
          ctx.save();
          ctx.translate(pivot.x + 0.5, pivot.y + 0.5);
          ctx.rotate((direction - Rules.needlePictureDirection) * Math.PI / 180);
          ctx.drawImage(this.picture(e.bitmap_id), -(e.reference[0] + 0.5), -(e.reference[1] + 0.5));
          ctx.restore();
        }
      }
    }

    // The first click area in list order holding the point (any flags): its
    // cursor; the gauge's tooltip everywhere on it.
    hover(x, y) {
      const area = this.areas.find((a) => inside(a.box, x, y));
      return { tooltip: this.model.tooltip, cursor: area ? area.cursor : this.values.cursors.none, area };
    }

    cssCursor(x, y) { return this.hover(x, y).cursor === this.values.cursors.hand ? 'pointer' : 'default'; }

    // The first area whose box holds the point and whose flags select the
    // action (one of the interface's mouse-action bits) fires its events,
    // which the host performs.
    click(x, y, action) {
      const area = this.areas.find((a) => inside(a.box, x, y) && (a.flags & action) !== 0);
      if (!area) return { area: null, events: [] };
      return { area, events: area.fires.map((f) => this.host.perform(f.event_id, f.value)) };
    }

    // Click areas outlined with the events they fire, at `zoom` times size.
    drawOutlines(canvas, zoom) {
      canvas.width = this.width * zoom;
      canvas.height = this.height * zoom;
      const ctx = canvas.getContext('2d');
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      ctx.font = `${Math.max(10, 6 * zoom)}px sans-serif`;
      ctx.textBaseline = 'top';
      this.areas.forEach((a, i) => {
        const [x, y, w, h] = a.box.map((v) => v * zoom);
        ctx.strokeStyle = ['#ff3df2', '#3dffef', '#ffe03d', '#7dff3d'][i % 4];
        ctx.lineWidth = 1;
        ctx.strokeRect(x + 0.5, y + 0.5, w - 1, h - 1);
        const text = a.fires.map((f) => f.event_id).join(' ');
        const width = ctx.measureText(text).width + 4;
        ctx.fillStyle = 'rgba(0, 0, 0, 0.75)';
        ctx.fillRect(x + 1, y + 1, width, Math.max(10, 6 * zoom) + 3);
        ctx.fillStyle = ctx.strokeStyle;
        ctx.fillText(text, x + 3, y + 2);
      });
    }
  }

  function inside(box, x, y) {
    const [bx, by, w, h] = box;
    return x >= bx && y >= by && x < bx + w && y < by + h;
  }

  root.GaugeView = GaugeView;
})(this);
