// What each moving element shows for its value, by the gauge host's rules
// (host/draw/element_rules.h): the page must draw what the host draws.
(function (root, factory) {
  if (typeof module === 'object' && module.exports) module.exports = factory();
  else root.DrawingRules = factory();
})(this, function () {
  'use strict';

  // Halves away from zero, as the host rounds (Math.round takes halves up).
  const roundHalfAway = (v) => Math.sign(v) * Math.round(Math.abs(v));

  // Value 0 shows the first picture, 1 the second; others round to the
  // nearest picture held to the ends; NaN shows the first.
  function iconPictureIndex(value, pictureCount) {
    if (pictureCount === 0 || Number.isNaN(value) || value <= 0) return 0;
    const last = pictureCount - 1;
    if (value >= last) return last;
    return roundHalfAway(value);
  }

  // Degrees clockwise from straight up (y grows downwards), in [0, 360).
  function directionToward(from, to) {
    let degrees = Math.atan2(to.x - from.x, -(to.y - from.y)) * 180 / Math.PI;
    if (degrees < 0) degrees += 360;
    return degrees >= 360 ? degrees - 360 : degrees;
  }

  // Between two neighbouring map points the needle turns clockwise from one
  // point's direction to the next, even the long way round; before the
  // first point and after the last it stays there.
  function needleDirection(map, pivot, value) {
    if (map.length === 0) return 0;
    const direction = (p) => directionToward(pivot, p);
    if (Number.isNaN(value) || value <= map[0].value) return direction(map[0]);
    for (let i = 0; i + 1 < map.length; ++i) {
      const a = map[i], b = map[i + 1];
      if (value > b.value) continue;
      const from = direction(a);
      let sweep = direction(b) - from;
      if (sweep < 0) sweep += 360;
      const span = b.value - a.value;
      let t = span > 0 ? (value - a.value) / span : 1;
      if (!(t >= 0)) t = 0; // no number (infinite ends): the first point
      if (t > 1) t = 1;
      const result = from + t * sweep;
      return result >= 360 ? result - 360 : result;
    }
    return direction(map[map.length - 1]);
  }

  // Value times scale, whole pixels; no number moves nothing.
  function sliderShift(value, scale) {
    const pixels = value * scale;
    if (Number.isNaN(pixels)) return 0;
    return roundHalfAway(Math.min(Math.max(pixels, -1e6), 1e6));
  }

  // Needle pictures lie flat, tip to the right: 90 degrees from straight up.
  const needlePictureDirection = 90;

  // Every element in drawing order: each element before its children.
  function drawingOrder(rootElement) {
    const order = [];
    const visit = (e) => { order.push(e); (e.children || []).forEach(visit); };
    visit(rootElement);
    return order;
  }

  return { iconPictureIndex, directionToward, needleDirection, sliderShift, needlePictureDirection, drawingOrder };
});
