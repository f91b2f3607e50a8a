<resources>
	<resource name="window_options" type="resource_scene">
			<geometry name="back" model="controls.panel" motion="controls.menu" color="1 1 1 0.95" local="480 0 0 0 460 0 0 0 1 272 154 0"/>
			<text name="title" font_id="1" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text_id="options_title" local="1 0 0 0 1 0 0 0 1 312 560 0"/>
			<text name="sound_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_sound" local="1 0 0 0 1 0 0 0 1 302 500 0"/>
			<slider name="sound" marker="*" model="controls.track" local="1 0 0 0 1 0 0 0 1 612 520 0" color="0.4 0.4 0.5 1">
				<geometry name="thumb" object="button" model="controls.thumb" local="1 0 0 0 1 0 0 0 1 -90 0 0" color="1 0.8 0.2 1"/>
			</slider>
			<text name="music_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_music" local="1 0 0 0 1 0 0 0 1 302 450 0"/>
			<slider name="music" marker="*" model="controls.track" local="1 0 0 0 1 0 0 0 1 612 470 0" color="0.4 0.4 0.5 1">
				<geometry name="thumb" object="button" model="controls.thumb" local="1 0 0 0 1 0 0 0 1 -90 0 0" color="1 0.8 0.2 1"/>
			</slider>
			<button_check name="fullscreen" marker="*" model="controls.check" local="36 0 0 0 36 0 0 0 1 322 410 0"/>
			<text name="fullscreen_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_fullscreen" local="1 0 0 0 1 0 0 0 1 352 390 0"/>
			<button_check name="cursor" marker="*" model="controls.check" local="36 0 0 0 36 0 0 0 1 322 360 0"/>
			<text name="cursor_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_cursor" local="1 0 0 0 1 0 0 0 1 352 340 0"/>
			<button_check name="low_quality" marker="*" model="controls.check" local="36 0 0 0 36 0 0 0 1 322 310 0"/>
			<text name="low_quality_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_low_quality" local="1 0 0 0 1 0 0 0 1 352 290 0"/>
			<button_check name="widescreen" marker="*" model="controls.check" local="36 0 0 0 36 0 0 0 1 322 260 0"/>
			<text name="widescreen_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="lc" text_id="options_widescreen" local="1 0 0 0 1 0 0 0 1 352 240 0"/>
			<button name="ok" marker="*" model="controls.button" local="100 0 0 0 40 0 0 0 1 432 194 0"/>
			<text name="ok_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="button_ok" sort="1" local="1 0 0 0 1 0 0 0 1 312 174 0"/>
			<button name="cancel" marker="*" model="controls.button" local="100 0 0 0 40 0 0 0 1 592 194 0"/>
			<text name="cancel_label" font_id="0" text_color="1 1 1 1" model="controls.item" alignment="cc" text_id="button_cancel" sort="1" local="1 0 0 0 1 0 0 0 1 472 174 0"/>
	</resource>
</resources>
